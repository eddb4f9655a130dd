// SPDX-License-Identifier: MIT
// The window on Wayland: a headless Weston starts the program, which must come up natively there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QMap<QString, QString> readReport(const QString &path) {
    QMap<QString, QString> values;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    return values;
}

TEST(WaylandSession, WindowOpensNativelyOnWaylandAtTheOutputsScale) {
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        GTEST_SKIP() << "weston is not installed";
    // Also the runtime folder of the session, which must be private.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString report = home.filePath(QStringLiteral("report"));
    const QString log = home.filePath(QStringLiteral("weston.log"));
    QFile config(home.filePath(QStringLiteral("weston.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Weston starts the probe once it is ready, and stops when the probe has finished.
    config.write("[autolaunch]\npath=" SHOTMOUNT_WAYLAND_PROBE "\nwatch=true\n");
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No way back to X11: the window opens on Wayland or not at all.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("SHOTMOUNT_PROBE_REPORT"), report);
    QProcess compositor;
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    // The headless back end needs no seat, no GPU and no privileges; a scale of 2 stands for a
    // high-density screen.
    compositor.start(
        weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=shotmount-test"),
                 QStringLiteral("--width=1600"), QStringLiteral("--height=1000"), QStringLiteral("--scale=2"),
                 QStringLiteral("--idle-time=0"), QStringLiteral("--config=") + config.fileName(),
                 QStringLiteral("--log=") + log});
    if (!compositor.waitForStarted())
        GTEST_SKIP() << "weston does not start: " << compositor.errorString().toStdString();
    const bool finished = compositor.waitForFinished(120000);
    QFile logFile(log);
    logFile.open(QIODevice::ReadOnly);
    const std::string westonLog = logFile.readAll().toStdString() + compositor.readAll().toStdString();
    const QMap<QString, QString> found = readReport(report);
    if (!found.contains(QStringLiteral("started"))) {
        if (finished && compositor.exitCode() != 0)
            GTEST_SKIP() << "weston cannot run here:\n" << westonLog;
        FAIL() << "weston ran but did not start the window:\n" << westonLog;
    }
    ASSERT_TRUE(finished) << "the window did not finish:\n" << westonLog;
    EXPECT_EQ(found.value(QStringLiteral("platform")), QStringLiteral("wayland")) << westonLog;
    EXPECT_EQ(found.value(QStringLiteral("exposed")), QStringLiteral("1")) << "the window never mapped\n"
                                                                           << westonLog;
    EXPECT_EQ(found.value(QStringLiteral("ratio")), QStringLiteral("2")) << "drawn at the output's scale";
}

} // namespace
