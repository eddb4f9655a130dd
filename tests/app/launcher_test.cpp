// SPDX-License-Identifier: MIT
// The real executable started in window mode, with and without a window system to open.
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Starts the built program as a separate process and judges it from outside, by its exit code, its
// output streams and the folders it creates. Each test makes its own temporary home and passes it
// through environment(), so neither the desktop session nor the user's saved data can sway the
// result. The runs cover starts that must fail for lack of a display, a copy of the executable on
// its own, and a window that must stay open.
const QString program = QStringLiteral(SHOTMOUNT_BUILD_DIR "/bin/shotmount");

// The program's own folders in scratch space; no display and no platform choice unless given.
QProcessEnvironment environment(const QTemporaryDir &home, const std::optional<QString> &platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These come from the session running the tests, so on a desktop they would let the program
    // open a real window.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (platform)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), *platform);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return environment;
}

TEST(Launcher, WithoutADisplayTheWindowModeSaysSoInOneLineAndExitsWithOne) {
    // Nothing to reach at all, and a platform named explicitly that cannot open.
    for (const std::optional<QString> &platform :
         {std::optional<QString>(), std::optional(QStringLiteral("xcb"))}) {
        // A new home for each platform, so that a data folder left by the first run cannot fail
        // the check in the second.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess process;
        process.setProcessEnvironment(environment(home, platform));
        process.start(program, {QStringLiteral("--export=shot.png")});
        ASSERT_TRUE(process.waitForFinished(60000)) << "still running without a display";
        const QString platformName = platform.value_or(QStringLiteral("(unset)"));
        // Checked beside the exit code, which means nothing after a crash, and Qt aborts when it
        // cannot load a platform plugin.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << platformName.toStdString();
        EXPECT_EQ(process.exitCode(), 1) << platformName.toStdString();
        // The whole stream is compared, so an extra warning from Qt fails the test too.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
                  QStringLiteral(
                      "エラー: ウィンドウを開くにはディスプレイが必要です。ディスプレイなしで書き出すには "
                      "shotmount --export <スクショ> のように実行してください（--help "
                      "で使い方を表示します）\n"))
            << platformName.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QDir(home.filePath(QStringLiteral("data"))).exists()) << "started the model anyway";
    }
}

TEST(Launcher, AProgramWithoutItsWindowModuleRefusesTheWindowButRunsTheCommandLine) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString lone = home.filePath(QStringLiteral("bin/shotmount"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(program, lone));
    QProcess window;
    // With a platform that needs no display, a missing display cannot be the reason for the
    // refusal.
    window.setProcessEnvironment(environment(home, QStringLiteral("offscreen")));
    window.start(lone);
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 1);
    const QString error = QString::fromUtf8(window.readAllStandardError());
    // The copy sits in bin/ under the temporary home, and the message must name lib/ beside it,
    // not a folder of the original build.
    EXPECT_TRUE(error.startsWith(QStringLiteral("エラー: ウィンドウの部品を読み込めません（") +
                                 home.filePath(QStringLiteral("lib/"))))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("）。インストールし直してください\n"))) << error.toStdString();
    // With the newline required at the end, a count of one means the message is a single line.
    EXPECT_EQ(error.count(u'\n'), 1) << error.toStdString();

    QProcess commandLine;
    commandLine.setProcessEnvironment(environment(home, std::nullopt));
    commandLine.start(lone, {QStringLiteral("--list-sizes")});
    ASSERT_TRUE(commandLine.waitForFinished(60000));
    EXPECT_EQ(commandLine.exitCode(), 0) << commandLine.readAllStandardError().toStdString();
    EXPECT_TRUE(commandLine.readAllStandardOutput().startsWith("1320x2868\t"));
}

TEST(Launcher, AnExplicitOffscreenPlatformStillOpensTheWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("data"));
    // Created before the start because QFileSystemWatcher cannot watch a path that does not exist.
    ASSERT_TRUE(QDir().mkpath(data));
    // The library folder appears once the application is up and the window's model starts.
    QFileSystemWatcher watcher({data});
    QSignalSpy started(&watcher, &QFileSystemWatcher::directoryChanged);
    QProcess process;
    process.setProcessEnvironment(environment(home, QStringLiteral("offscreen")));
    process.start(program);
    ASSERT_TRUE(process.waitForStarted());
    const bool up = started.wait(60000);
    // Read before kill(), which would make every run look ended. The folder alone does not prove
    // that the program stayed up.
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(up) << "no library folder: " << process.readAllStandardError().toStdString();
    EXPECT_TRUE(stillRunning) << "ended: " << process.readAllStandardError().toStdString();
}

} // namespace
