// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QList>
#include <optional>

// Compares a screenshot's proportions with a bezel's screen window.
namespace AspectMatcher {

inline constexpr double defaultTolerance = 0.01;

struct Suggestion {
    Bezel bezel;
    bool needsRotation = false;

    friend bool operator==(const Suggestion &, const Suggestion &) = default;
};

// |(sw / sh) / (aperture width / height) - 1|; nothing when any size is not positive.
std::optional<double> relativeDifference(qint64 screenshotWidth, qint64 screenshotHeight,
                                         const Aperture &aperture);

bool matches(qint64 screenshotWidth, qint64 screenshotHeight, const Aperture &aperture,
             double tolerance = defaultTolerance);

// Bezels that fit as they are or turned a quarter, best first.
QList<Suggestion> suggestionsAllowingRotation(qint64 screenshotWidth, qint64 screenshotHeight,
                                              const QList<Bezel> &bezels,
                                              const std::optional<QString> &excluding,
                                              double tolerance = defaultTolerance);

} // namespace AspectMatcher
