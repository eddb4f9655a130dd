// SPDX-License-Identifier: MIT
// The command-line grammar: the input is the argument list, one argument per NUL-separated piece.
// Every list is either a command or a usage error, and a parsed export keeps the grammar's promises.
#include "cli/command_line_parser.h"
#include "fuzz_support.h"

#include <QFileInfo>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> pieces = Fuzz::pieces(data, size);
    // The program name takes the first place, as in a real argv, so even empty input gives a list
    // with one argument.
    std::vector<const char *> argv{"shotmount"};
    // Only pointers are stored: pieces owns the bytes and must stay alive and unchanged while argv
    // is in use.
    for (const QByteArray &piece : pieces)
        argv.push_back(piece.constData());
    const QStringList arguments = HeadlessExport::argumentsFrom(int(argv.size()), argv.data());
    if (arguments.size() != qsizetype(argv.size()))
        Fuzz::broken("every argument is kept");
    // Called before parsing so that it meets every list, including those parse() refuses.
    HeadlessExport::isCommandLineInvocation(arguments);

    CommandLineCommand command;
    try {
        command = HeadlessExport::parse(arguments);
    } catch (const CommandLineError &error) {
        if (error.errorCase() != CommandLineError::Case::usage || error.message().isEmpty())
            Fuzz::broken("parsing fails only with a usage message");
        return 0;
    }
    // The checks below concern export requests alone; other commands end here.
    if (command.kind != CommandLineCommand::Kind::export_)
        return 0;
    const ExportRequest &request = command.request;
    // A QString can hold unpaired surrogates, which have no UTF-8 form, so the leading slash alone
    // is not enough.
    if (!request.screenshot.startsWith(u'/') || !QStringView(request.screenshot).isValidUtf16())
        Fuzz::broken("the screenshot is an absolute path of UTF-8 text");
    // The output is optional, and its suffix is compared in lower case, so "/a.PNG" passes.
    if (request.output && (!request.output->startsWith(u'/') ||
                           QFileInfo(*request.output).suffix().toLower() != QLatin1String("png")))
        Fuzz::broken("the output is an absolute .png path");
    if (request.canvas && (request.canvas->width < 1 || request.canvas->width > 16384 ||
                           request.canvas->height < 1 || request.canvas->height > 16384))
        Fuzz::broken("a canvas has sides of 1 to 16384");
    return 0;
}
