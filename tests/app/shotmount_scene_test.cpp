// SPDX-License-Identifier: MIT
// Desktop integration of the window face.
#include "model/app_model.h"
#include "shotmount.h"
#include "window/content_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ShotmountSceneDesktop, NamesItsDesktopEntryBeforeTheWindowAppears) {
    QGuiApplication::setDesktopFileName(QString());
    Shotmount scene;
    scene.openWindow();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(SHOTMOUNT_APP_ID))
        << "the desktop matches the window to its launcher entry and icon by this id";
}

QStringList contextMenuTexts() {
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    return texts;
}

QStringList standardButtonTexts() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel);
    QStringList texts;
    for (const QAbstractButton *button : box.buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

TEST(ShotmountSceneDesktop, QtsOwnMenusAndButtonsSpeakJapaneseWhileTheSceneLives) {
    ASSERT_FALSE(standardButtonTexts().contains(QStringLiteral("キャンセル"))) << "before the scene";
    {
        const Shotmount scene;
        EXPECT_EQ(contextMenuTexts(),
                  QStringList({QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                               QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                               QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                               QStringLiteral("すべてを選択")}))
            << "a text field's context menu";
        EXPECT_EQ(standardButtonTexts(),
                  QStringList({QStringLiteral("OK"), QStringLiteral("キャンセル"), QStringLiteral("保存")}))
            << "a message box's standard buttons";
    }
    EXPECT_TRUE(standardButtonTexts().contains(QStringLiteral("Cancel")))
        << "the catalogue goes with the scene";
}

} // namespace
