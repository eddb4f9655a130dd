// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// The background choice of the window; maps onto BackgroundStyle through the model's colours.
class BackgroundKind {
public:
    enum Value { solid, gradient, transparent };

    constexpr BackgroundKind(Value value = transparent) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The display text, also the identity.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The short form for narrow controls.
    QString shortName() const;

    static QList<BackgroundKind> allCases();

private:
    Value value_;
};
