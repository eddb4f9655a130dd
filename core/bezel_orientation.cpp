// SPDX-License-Identifier: MIT
#include "bezel_orientation.h"

// Turns an orientation into its fixed lower-case word or its Japanese label. Reading a word back
// compares it with the rawValue of each case, so both directions share one spelling.
QString BezelOrientation::rawValue() const {
    return value_ == landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

QString BezelOrientation::label() const {
    return value_ == landscape ? QStringLiteral("横") : QStringLiteral("縦");
}

std::optional<BezelOrientation> BezelOrientation::fromRawValue(const QString &raw) {
    for (const BezelOrientation orientation : allCases())
        if (orientation.rawValue() == raw)
            return orientation;
    return std::nullopt;
}

QList<BezelOrientation> BezelOrientation::allCases() {
    return {portrait, landscape};
}
