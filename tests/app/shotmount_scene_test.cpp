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
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

TEST(ShotmountSceneDesktop, NamesItsDesktopEntryBeforeTheWindowAppears) {
    // The name is application-wide state, so it is cleared first; otherwise a value left by an
    // earlier scene in the same process could satisfy the check below.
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
    // This test creates and removes a file in the configuration folder, so it stops here, before
    // touching the disk, unless that folder lies under the temporary directory.
    ASSERT_TRUE(folder.startsWith(QDir::tempPath())) << "the settings folder is not a scratch folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    {
        // The inner block destroys the scene before the pipe is examined, so a save made during
        // destruction is covered as well.
        Shotmount scene;
        AppModel &model = scene.model();
        EXPECT_EQ(model.errorMessage(),
                  QStringLiteral("設定ファイルが通常のファイルではないため、設定を保存できません: ") + file);
        // Changing a setting gives the scene something to save while the pipe stands in the file's
        // place.
        model.setExportSizeID(QStringLiteral("iphone-6.9"));
    }
    // Zeroed so that a failed stat leaves a mode that is not a pipe. stat reads the entry without
    // opening it and so cannot block on the pipe.
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    // A leftover pipe would fail the existence check on the next run in the same folder.
    QFile::remove(file);
}

TEST(ShotmountSceneDesktop, FirstWindowFitsTheScreenItOpensOnWithItsFrame) {
    Shotmount scene;
    ContentView &window = scene.openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window manager has framed it once it is active";
    const QRect available = window.screen()->availableGeometry();
    EXPECT_GE(window.width(), 900);
    EXPECT_GE(window.height(), 600);
    // The frame is allowed 16 pixels of width and 48 of height, so a free area under 916 × 648
    // skips only the containment check; the minimum size is tested regardless.
    if (available.width() < 900 + 16 || available.height() < 600 + 48)
        GTEST_SKIP() << "a screen this small cannot hold the minimum window";
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().width() << "×" << window.frameGeometry().height() << " at "
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " on a free area of "
        << available.width() << "×" << available.height();
}

TEST(ShotmountScene, FirstWindowGeometryFitsTheFreeAreaWithRoomForTheFrame) {
    struct Case {
        const char *screen;
        QRect available;
        QRect geometry;
    };
    // Centring on the large screen gives (1920 − 1240) / 2 = 340 and (1080 − 820) / 2 = 130. The
    // laptop's height becomes 741 − 48 = 693, placed at 27 + 24 = 51. On the netbook 600 − 48 =
    // 552 is below the minimum, so 600 stays and the top remains at 24, letting the bottom run 24
    // pixels past the area.
    const Case cases[] = {
        {"a large screen: the preferred size, centred", {0, 0, 1920, 1080}, {340, 130, 1240, 820}},
        {"a 1366 × 768 laptop under a top bar", {0, 27, 1366, 741}, {63, 51, 1240, 693}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {1940, 102, 1240, 820}},
        {"a netbook: the minimum height, title bar kept on screen", {0, 0, 1024, 600}, {8, 24, 1008, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shotmount::firstWindowGeometry(c.available, {900, 600}), c.geometry) << c.screen;
}

QStringList contextMenuTexts() {
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    // Qt may append the shortcut after a tab, which varies by platform; "Undo\tCtrl+Z" is cut to
    // "Undo".
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    return texts;
}

// A new box is built on every call, so its labels reflect the translators installed at that
// moment.
QStringList standardButtonTexts() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel);
    QStringList texts;
    for (const QAbstractButton *button : box.buttons())
        texts.append(button->text());
    // Sorting makes the result independent of the order in which the box lists its buttons.
    texts.sort();
    return texts;
}

TEST(ShotmountSceneDesktop, QtsOwnMenusAndButtonsSpeakJapaneseWhileTheSceneLives) {
    // Without this baseline, Japanese texts already present in the process would let the checks
    // below pass without the scene's help.
    ASSERT_FALSE(standardButtonTexts().contains(QStringLiteral("キャンセル"))) << "before the scene";
    {
        // Constructing the scene must be enough to translate Qt's texts; no window is opened here.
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
