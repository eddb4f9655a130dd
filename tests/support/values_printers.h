// SPDX-License-Identifier: MIT
#pragma once

// Readable GoogleTest failure output for the values the tests compare; every printer lives here.
#include "bezel.h"
#include "bezel_naming.h"
#include "preset.h"
#include "rotation.h"
#include "screen_crop.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <ostream>
#include <string>

// Overloads of PrintTo that GoogleTest picks by argument type when it prints a value in a failure
// message. They sit in the global namespace, and the larger printers call the smaller ones, so a
// Bezel shows its aperture and corner radii in the same form as when those are compared alone.
// Include this header wherever such values are compared, or GoogleTest falls back to another way
// of printing them.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QSize size, std::ostream *out) {
    *out << size.width() << " × " << size.height();
}

inline void PrintTo(const QRectF &rect, std::ostream *out) {
    *out << '(' << rect.x() << ", " << rect.y() << ", " << rect.width() << " × " << rect.height() << ')';
}

inline void PrintTo(const CornerRadii &r, std::ostream *out) {
    *out << "CornerRadii(" << r.topLeft << ", " << r.topRight << ", " << r.bottomRight << ", " << r.bottomLeft
         << ')';
}

inline void PrintTo(const Aperture &a, std::ostream *out) {
    *out << "Aperture(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ", r "
         << a.cornerRadius;
    // The single radius is printed in every case; the four separate ones follow only when they are
    // set, so an aperture without them is visibly different.
    if (a.cornerRadii) {
        *out << ", ";
        PrintTo(*a.cornerRadii, out);
    }
    *out << ')';
}

inline void PrintTo(BezelOrientation orientation, std::ostream *out) {
    *out << orientation.rawValue().toStdString();
}

// An optional text in quotes, or a dash when it is absent.
inline std::string printedOptional(const std::optional<QString> &value) {
    // An absent value prints as a bare dash and an empty text as two quotes, so the two can be
    // told apart.
    return value ? '"' + value->toStdString() + '"' : std::string("—");
}

// The orientation is first turned into an optional text, so that it goes through printedOptional()
// like the other fields.
inline void PrintTo(const BezelMeta &meta, std::ostream *out) {
    *out << "BezelMeta(model " << printedOptional(meta.model) << " color " << printedOptional(meta.color)
         << " orientation "
         << printedOptional(meta.orientation ? std::optional(meta.orientation->rawValue()) : std::nullopt)
         << " variant " << printedOptional(meta.variant) << " )";
}

inline void PrintTo(const Bezel &bezel, std::ostream *out) {
    *out << "Bezel(name \"" << bezel.name.toStdString() << "\", file \"" << bezel.bezelFile.toStdString()
         << "\", " << bezel.imageWidth << "×" << bezel.imageHeight << ", ";
    PrintTo(bezel.aperture, out);
    *out << ", model " << printedOptional(bezel.model) << ", orientation "
         << (bezel.orientation ? bezel.orientation->rawValue().toStdString() : std::string("—")) << ", color "
         << printedOptional(bezel.color) << ", variant " << printedOptional(bezel.variant) << ')';
}

inline void PrintTo(const ScreenCrop &crop, std::ostream *out) {
    *out << "ScreenCrop(zoom " << crop.zoom << ", offset " << crop.offsetX << ", " << crop.offsetY << ')';
}

inline void PrintTo(Rotation rotation, std::ostream *out) {
    *out << rotation.quarterTurns() << " quarter turns";
}

// Shows only the name and the bezel file, with - for no file: a preset A without a bezel prints as
// {A, -}.
inline void PrintTo(const Preset &preset, std::ostream *out) {
    *out << "{" << preset.name.toStdString() << ", "
         << preset.bezelFile.value_or(QStringLiteral("-")).toStdString() << "}";
}
