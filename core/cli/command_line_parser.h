// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line_error.h"
#include "cli/export_request.h"

#include <QStringList>

// The command line's grammar: which arguments start the windowless face, and how they become a
// command. Every parse failure is a CommandLineError of the usage case.
namespace HeadlessExport {

const QString &usage();

// The process argument list as text. An argument that is not UTF-8 keeps each of its non-ASCII
// bytes as an unpaired surrogate (U+DC80 to U+DCFF), which decoded text never holds, so the
// parser can tell such a name apart instead of reading it as another.
QStringList argumentsFrom(int argc, const char *const *argv);
bool isCommandLineInvocation(const QStringList &arguments);
// Element 0 is the program path.
CommandLineCommand parse(const QStringList &arguments);
ExportRequest::Canvas parseSize(const QString &text);
BackgroundStyle parseBackground(const QString &text);
RGBAColor parseHexColor(const QString &text);

} // namespace HeadlessExport
