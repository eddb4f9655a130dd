// SPDX-License-Identifier: MIT
#include "window_entry.h"

#include "shotmount.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a window system Qt aborts with several lines of its own. While the application starts,
// Qt's messages are held back and its fatal one becomes the program's own line and exit status 1.
void refuseWithoutDisplay(QtMsgType type, const QMessageLogContext &, const QString &) {
    if (type != QtFatalMsg)
        return;
    const QByteArray line =
        QStringLiteral("エラー: ウィンドウを開くにはディスプレイが必要です。ディスプレイなしで"
                       "書き出すには shotmount --export <スクショ> のように実行してください"
                       "（--help で使い方を表示します）\n")
            .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int shotmountWindowMain(int argc, char **argv) {
    const QtMessageHandler previous = qInstallMessageHandler(refuseWithoutDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("Shotmount"));
    QApplication::setOrganizationName(QStringLiteral("Pavilo"));
    return Shotmount::run();
}
