// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <optional>

// Portrait or landscape; how a bezel is drawn or used.
class BezelOrientation {
public:
    enum Value { portrait, landscape };

    constexpr BezelOrientation(Value value = portrait) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString rawValue() const;
    QString label() const;

    // Exactly "portrait" or "landscape", case-sensitive.
    static std::optional<BezelOrientation> fromRawValue(const QString &raw);
    static QList<BezelOrientation> allCases();

private:
    Value value_;
};

inline size_t qHash(BezelOrientation orientation, size_t seed = 0) {
    return ::qHash(static_cast<int>(orientation), seed);
}
