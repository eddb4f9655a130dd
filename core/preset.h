// SPDX-License-Identifier: MIT
#pragma once

#include "compose_settings.h"

#include <QString>
#include <optional>

// A named bezel choice and background.
struct Preset {
    QString name;
    std::optional<QString> bezelFile;
    ComposeSettings settings;

    // A reference into this preset, so it must not outlive it; presets with the same name have the
    // same id.
    const QString &id() const { return name; }

    QJsonObject toJson() const;
    static Preset fromJson(const QJsonValue &json);

    friend bool operator==(const Preset &, const Preset &) = default;
};
