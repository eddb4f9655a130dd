// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command_line_error.h"
#include "cli/export_request.h"

#include <QStringList>

// The command line's grammar: which arguments start the windowless face, and how they become a
// command. Every parse failure is a CommandLineError of the usage case.
namespace HeadlessExport {

const QString &usage();

bool isCommandLineInvocation(const QStringList &arguments);
// Element 0 is the program path.
CommandLineCommand parse(const QStringList &arguments);
ExportRequest::Canvas parseSize(const QString &text);
BackgroundStyle parseBackground(const QString &text);
RGBAColor parseHexColor(const QString &text);

} // namespace HeadlessExport
