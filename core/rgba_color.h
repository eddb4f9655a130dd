// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>

// An sRGB colour with straight alpha; components are stored as given, never clamped.
struct RGBAColor {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    // The colour for painting, in sRGB.
    QColor color() const;

    QJsonObject toJson() const;
    // Throws JsonError when a component is missing, null or not a number.
    static RGBAColor fromJson(const QJsonValue &json);

    friend bool operator==(const RGBAColor &, const RGBAColor &) = default;
};
