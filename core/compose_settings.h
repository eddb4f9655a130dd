// SPDX-License-Identifier: MIT
#pragma once

#include "rgba_color.h"

#include <variant>

// The background behind a composition: a solid colour, a linear gradient or nothing.
struct BackgroundStyle {
    struct Solid {
        RGBAColor color;
        friend bool operator==(const Solid &, const Solid &) = default;
    };
    struct Gradient {
        RGBAColor start;
        RGBAColor end;
        double angleDegrees = 90;
        friend bool operator==(const Gradient &, const Gradient &) = default;
    };
    struct Transparent {
        friend bool operator==(const Transparent &, const Transparent &) = default;
    };

    std::variant<Solid, Gradient, Transparent> value = Transparent{};

    static BackgroundStyle solid(RGBAColor color) { return {Solid{color}}; }
    static BackgroundStyle gradient(RGBAColor start, RGBAColor end, double angleDegrees) {
        return {Gradient{start, end, angleDegrees}};
    }
    static BackgroundStyle transparent() { return {Transparent{}}; }

    QJsonObject toJson() const;
    // Throws JsonError; exactly one of "solid", "gradient", "transparent" must be present.
    static BackgroundStyle fromJson(const QJsonValue &json);

    friend bool operator==(const BackgroundStyle &, const BackgroundStyle &) = default;
};

// The user's look for a composition besides bezel and crop.
struct ComposeSettings {
    BackgroundStyle background;

    QJsonObject toJson() const;
    static ComposeSettings fromJson(const QJsonValue &json);

    friend bool operator==(const ComposeSettings &, const ComposeSettings &) = default;
};
