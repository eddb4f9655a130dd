// SPDX-License-Identifier: MIT
// Desktop integration of the window face.
#include "model/app_model.h"
#include "shotmount.h"
#include "window/content_view.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(ShotmountSceneDesktop, NamesItsDesktopEntryBeforeTheWindowAppears) {
    QGuiApplication::setDesktopFileName(QString());
    Shotmount scene;
    scene.openWindow();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.pavilo.Shotmount"))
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

} // namespace
