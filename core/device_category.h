// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The kind of device a model name describes: decides turning, the sidebar list and short names.
class DeviceCategory {
public:
    enum Value { iPhone, iPad, mac, watch, other };

    constexpr DeviceCategory(Value value = iPhone) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString label() const;
    bool rotates() const { return value_ == iPhone || value_ == iPad; }
    // The model name shortened for display inside this category's list.
    QString shortName(const QString &modelName) const;

    static DeviceCategory of(const QString &modelName);
    static std::optional<DeviceCategory> fromRawValue(const QString &raw);
    static QList<DeviceCategory> allCases();

private:
    Value value_;
};

inline size_t qHash(DeviceCategory category, size_t seed = 0) {
    return ::qHash(static_cast<int>(category), seed);
}
