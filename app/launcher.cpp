// SPDX-License-Identifier: MIT
// Process entry: a trigger word runs the windowless command line, anything else opens the window.
#include "headless_export.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <cstdio>

namespace {

QStringList processArguments(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// One write per line, so lines never interleave with anything else written to the stream.
void writeLine(std::FILE *stream, const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int runCommandLine(int argc, char **argv, const QStringList &arguments) {
    // A core application only, for the image plugins; no window system is touched.
    const QCoreApplication core(argc, argv);
    const BezelLibrary library;
    return HeadlessExport::runCommandLine(
        arguments, library, [](const QString &line) { writeLine(stdout, line); },
        [](const QString &line) { writeLine(stderr, line); });
}

int runWindow(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shotmount"));
    QApplication::setOrganizationName(QStringLiteral("Pavilo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Shotmount"));
    window.setMinimumSize(900, 600);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv) {
    const QStringList arguments = processArguments(argc, argv);
    if (HeadlessExport::isCommandLineInvocation(arguments))
        return runCommandLine(argc, argv, arguments);
    return runWindow(argc, argv);
}
