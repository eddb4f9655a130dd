// SPDX-License-Identifier: MIT
#pragma once

// Readable GoogleTest failure output for text and bezel values.
#include "bezel.h"
#include "bezel_naming.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const CornerRadii &r, std::ostream *out) {
    *out << "CornerRadii(" << r.topLeft << ", " << r.topRight << ", " << r.bottomRight << ", " << r.bottomLeft
         << ')';
}

inline void PrintTo(const Aperture &a, std::ostream *out) {
    *out << "Aperture(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ", r "
         << a.cornerRadius;
    if (a.cornerRadii) {
        *out << ", ";
        PrintTo(*a.cornerRadii, out);
    }
    *out << ')';
}

inline void PrintTo(BezelOrientation orientation, std::ostream *out) {
    *out << orientation.rawValue().toStdString();
}

inline void PrintTo(const BezelMeta &meta, std::ostream *out) {
    const auto field = [out](const char *name, const std::optional<QString> &value) {
        *out << name << ' ' << (value ? '"' + value->toStdString() + '"' : std::string("—")) << ' ';
    };
    *out << "BezelMeta(";
    field("model", meta.model);
    field("color", meta.color);
    field("orientation",
          meta.orientation ? std::optional<QString>(meta.orientation->rawValue()) : std::nullopt);
    field("variant", meta.variant);
    *out << ')';
}
