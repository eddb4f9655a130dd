// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QString>
#include <optional>

// Bezel records built in code for the catalog and matching tests.
namespace CatalogFixtures {

struct BezelFields {
    QString file = QStringLiteral("bezel.png");
    std::optional<QString> model = std::nullopt;
    double apertureWidth = 1000;
    double apertureHeight = 2000;
    std::optional<BezelOrientation> orientation = std::nullopt;
    std::optional<QString> color = std::nullopt;
    std::optional<QString> variant = std::nullopt;
};

// A bezel whose screen window sits 50 pixels inside the image on every side.
Bezel bezel(const BezelFields &fields);

} // namespace CatalogFixtures
