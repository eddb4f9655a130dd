// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_orientation.h"
#include "pixel_size.h"

#include <QList>
#include <QString>
#include <optional>

// One App Store Connect screenshot size, from a fixed table.
struct AppStoreSize {
    class Family {
    public:
        enum Value { iPhone, iPad, mac, watch };

        constexpr Family(Value value = iPhone) : value_(value) {}
        constexpr operator Value() const { return value_; }

        QString rawValue() const;
        static std::optional<Family> fromRawValue(const QString &raw);
        static QList<Family> allCases();

    private:
        Value value_;
    };

    Family family;
    QString label;
    qint64 width = 0;
    qint64 height = 0;
    bool isRequired = false;

    // "{family}-{width}x{height}", e.g. "iPhone-1320x2868".
    QString id() const;
    // "{label} {width}×{height}".
    QString title() const;
    // iPhone and iPad sizes turned to the orientation; Mac and watch sizes as listed.
    PixelSize canvas(BezelOrientation orientation) const;

    static const QList<AppStoreSize> &all();
    static std::optional<AppStoreSize> find(const std::optional<QString> &id);

    friend bool operator==(const AppStoreSize &, const AppStoreSize &) = default;
};
