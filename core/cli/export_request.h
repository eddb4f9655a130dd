// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_orientation.h"
#include "compose_settings.h"
#include "pixel_size.h"

#include <QString>
#include <optional>

// One command-line export, as parsed from the arguments.
struct ExportRequest {
    using Canvas = PixelSize;

    QString screenshot; // absolute path
    // When unset, the export makes a name from the screenshot, the bezel and the canvas, in the
    // current directory.
    std::optional<QString> output;
    std::optional<QString> model;
    // When unset, the screenshot's size decides through the group's bestSelection.
    std::optional<BezelOrientation> orientation;
    std::optional<QString> color;
    std::optional<QString> variant;
    // The size as typed; resolvedCanvas may swap the sides of an iPhone or iPad store size to
    // follow the bezel.
    std::optional<Canvas> canvas;
    bool fill = false;
    BackgroundStyle background = BackgroundStyle::transparent();

    friend bool operator==(const ExportRequest &, const ExportRequest &) = default;
};

// What the arguments ask for.
struct CommandLineCommand {
    enum class Kind { export_, help, listModels, listSizes };

    Kind kind = Kind::help;
    ExportRequest request; // only meaningful for export_

    static CommandLineCommand exportImage(ExportRequest request) {
        return {Kind::export_, std::move(request)};
    }
    static CommandLineCommand help() { return {Kind::help, {}}; }
    static CommandLineCommand listModels() { return {Kind::listModels, {}}; }
    static CommandLineCommand listSizes() { return {Kind::listSizes, {}}; }

    friend bool operator==(const CommandLineCommand &a, const CommandLineCommand &b) {
        // The request counts only for exports, so two help commands are equal whatever their
        // requests hold.
        return a.kind == b.kind && (a.kind != Kind::export_ || a.request == b.request);
    }
};
