// SPDX-License-Identifier: MIT
// Desktop integration of the window face.
#include "model/app_model.h"
#include "shotmount.h"
#include "window/content_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

TEST(ShotmountSceneDesktop, NamesItsDesktopEntryBeforeTheWindowAppears) {
    QGuiApplication::setDesktopFileName(QString());
    Shotmount scene;
    scene.openWindow();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(SHOTMOUNT_APP_ID))
        << "the desktop matches the window to its launcher entry and icon by this id";
}

// Reading a pipe would stall the start for good, and a save would replace it by a plain file.
TEST(ShotmountScene, ASettingsFileThatIsAPipeIsLeftAloneAndTheUserIsTold) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pavilo");
    const QString file = folder + QStringLiteral("/Shotmount.conf");
    ASSERT_TRUE(folder.startsWith(QDir::tempPath())) << "the settings folder is not a scratch folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    {
        Shotmount scene;
        AppModel &model = scene.model();
        EXPECT_EQ(model.errorMessage(),
                  QStringLiteral("設定ファイルが通常のファイルではないため、設定を保存できません: ") + file);
        model.setExportSizeID(QStringLiteral("iphone-6.9"));
    }
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    QFile::remove(file);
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
