// SPDX-License-Identifier: MIT
#include "catalog_fixtures.h"

namespace CatalogFixtures {

// Builds a bezel around an aperture: the default 1000 by 2000 gives an image of 1100 by 2100. The
// file string serves as both name and image file.
Bezel bezel(const BezelFields &fields) {
    constexpr double margin = 50;
    const QSize imageSize(int(fields.apertureWidth + 2 * margin), int(fields.apertureHeight + 2 * margin));
    return Bezel::make(fields.file, fields.file, imageSize,
                       {margin, margin, fields.apertureWidth, fields.apertureHeight, 0, std::nullopt},
                       {fields.model, fields.color, fields.orientation, fields.variant});
}

} // namespace CatalogFixtures
