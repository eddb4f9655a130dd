// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_library.h"
#include "bezel_model_group.h"
#include "cli/command_line_error.h"
#include "cli/export_request.h"

#include <QSize>
#include <QStringList>
#include <functional>

// The windowless face: the export run and the listings, behind runCommandLine. Stateless.
namespace HeadlessExport {

// Receives one complete line without its line end.
using LineSink = std::function<void(const QString &line)>;

// Parses, runs and prints; returns the exit status 0, 1 or 2.
int runCommandLine(const QStringList &arguments, const BezelLibrary &library, const LineSink &out,
                   const LineSink &err);

// Frames request.screenshot and writes the PNG; returns its absolute path.
QString run(const ExportRequest &request, const BezelLibrary &library, const QString &currentDirectory,
            const LineSink &warn);
BezelModelGroup selectGroup(const std::optional<QString> &model, const QList<BezelModelGroup> &groups);
// Needs only the screenshot's pixel size, which its header states before it is decoded.
BezelSelection selectBezel(const BezelModelGroup &group, const ExportRequest &request, QSize screenshotSize);
ExportRequest::Canvas resolvedCanvas(const ExportRequest::Canvas &canvas, const Bezel &bezel);
QString defaultFileName(const QString &screenshotPath, const Bezel &bezel,
                        const std::optional<ExportRequest::Canvas> &canvas);
QStringList uniqued(const QStringList &texts);

} // namespace HeadlessExport
