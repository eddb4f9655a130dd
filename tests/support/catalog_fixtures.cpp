// SPDX-License-Identifier: MIT
#include "catalog_fixtures.h"

namespace CatalogFixtures {

Bezel bezel(const BezelSpec &spec) {
    constexpr double margin = 50;
    Bezel result;
    result.name = spec.file;
    result.bezelFile = spec.file;
    result.imageWidth = qint64(spec.apertureWidth + 2 * margin);
    result.imageHeight = qint64(spec.apertureHeight + 2 * margin);
    result.aperture = Aperture{margin, margin, spec.apertureWidth, spec.apertureHeight, 0, std::nullopt};
    result.model = spec.model;
    result.orientation = spec.orientation;
    result.color = spec.color;
    result.variant = spec.variant;
    return result;
}

} // namespace CatalogFixtures
