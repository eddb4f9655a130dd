// SPDX-License-Identifier: MIT
#include "catalog_fixtures.h"

namespace CatalogFixtures {

Bezel bezel(const BezelFields &fields) {
    constexpr double margin = 50;
    Bezel result;
    result.name = fields.file;
    result.bezelFile = fields.file;
    result.imageWidth = qint64(fields.apertureWidth + 2 * margin);
    result.imageHeight = qint64(fields.apertureHeight + 2 * margin);
    result.aperture = Aperture{margin, margin, fields.apertureWidth, fields.apertureHeight, 0, std::nullopt};
    result.model = fields.model;
    result.orientation = fields.orientation;
    result.color = fields.color;
    result.variant = fields.variant;
    return result;
}

} // namespace CatalogFixtures
