// SPDX-License-Identifier: MIT
#include "aspect_matcher.h"

#include "text.h"

#include <algorithm>
#include <cmath>

namespace AspectMatcher {

std::optional<double> relativeDifference(qint64 screenshotWidth, qint64 screenshotHeight,
                                         const Aperture &aperture) {
    // Rules out a division by zero below and proportions that mean nothing.
    if (screenshotWidth <= 0 || screenshotHeight <= 0 || aperture.width <= 0 || aperture.height <= 0)
        return std::nullopt;
    const double screenshotRatio = double(screenshotWidth) / double(screenshotHeight);
    const double apertureRatio = aperture.width / aperture.height;
    // Relative, so one tolerance serves wide and narrow windows: 1179x2556 (0.4613) against a
    // 1206x2622 window (0.4600) gives about 0.003, within the default 0.01.
    return std::abs(screenshotRatio / apertureRatio - 1);
}

bool matches(qint64 screenshotWidth, qint64 screenshotHeight, const Aperture &aperture, double tolerance) {
    const auto difference = relativeDifference(screenshotWidth, screenshotHeight, aperture);
    // Sizes without a difference never match; a difference equal to the tolerance does.
    return difference && *difference <= tolerance;
}

QList<Suggestion> suggestionsAllowingRotation(qint64 screenshotWidth, qint64 screenshotHeight,
                                              const QList<Bezel> &bezels,
                                              const std::optional<QString> &excluding, double tolerance) {
    struct Scored {
        Suggestion suggestion;
        double difference;
    };
    QList<Scored> scored;
    for (const Bezel &bezel : bezels) {
        // The excluded bezel is the one already in use; only its turned form is news to the user.
        if (!excluding || !Text::equal(*excluding, bezel.bezelFile)) {
            const auto difference = relativeDifference(screenshotWidth, screenshotHeight, bezel.aperture);
            if (difference && *difference <= tolerance)
                scored.append({{bezel, false}, *difference});
        }
        // Swapping the screenshot's sides stands in for turning the bezel. Both tests run for each
        // bezel that is not excluded, so a nearly square window can be suggested twice, once each
        // way.
        const auto turned = relativeDifference(screenshotHeight, screenshotWidth, bezel.aperture);
        if (turned && *turned <= tolerance)
            scored.append({{bezel, true}, *turned});
    }
    // Closest proportions first; on a tie the bezel that needs no turning wins, and after that the
    // stable sort keeps the order of the given list.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.difference != b.difference)
            return a.difference < b.difference;
        return !a.suggestion.needsRotation && b.suggestion.needsRotation;
    });
    QList<Suggestion> suggestions;
    for (const Scored &entry : scored)
        suggestions.append(entry.suggestion);
    return suggestions;
}

} // namespace AspectMatcher
