// SPDX-License-Identifier: MIT
// Started by a compositor under test: opens the program's window on whatever platform Qt picks
// and writes what it found, one "key=value" a line, to the file named by SHOTMOUNT_PROBE_REPORT.
#include "shotmount.h"
#include "window/content_view.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>

int main(int argc, char **argv) {
    QFile report(qEnvironmentVariable("SHOTMOUNT_PROBE_REPORT"));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    const auto line = [&](const QString &key, const QString &value) {
        report.write((key + QLatin1Char('=') + value + QLatin1Char('\n')).toUtf8());
    };
    line(QStringLiteral("started"), QStringLiteral("1"));
    QApplication application(argc, argv);
    line(QStringLiteral("platform"), QGuiApplication::platformName());
    Shotmount scene;
    ContentView &window = scene.openWindow();
    const bool exposed = QTest::qWaitForWindowExposed(&window, 30000);
    line(QStringLiteral("exposed"), exposed ? QStringLiteral("1") : QStringLiteral("0"));
    line(QStringLiteral("ratio"), QString::number(window.devicePixelRatioF()));
    return 0;
}
