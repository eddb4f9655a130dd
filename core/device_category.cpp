// SPDX-License-Identifier: MIT
#include "device_category.h"

#include "text.h"

QString DeviceCategory::rawValue() const {
    switch (value_) {
    case iPhone:
        return QStringLiteral("iPhone");
    case iPad:
        return QStringLiteral("iPad");
    case mac:
        return QStringLiteral("mac");
    case watch:
        return QStringLiteral("watch");
    case other:
        break;
    }
    return QStringLiteral("other");
}

QString DeviceCategory::label() const {
    switch (value_) {
    case iPhone:
        return QStringLiteral("iPhone");
    case iPad:
        return QStringLiteral("iPad");
    case mac:
        return QStringLiteral("Mac");
    case watch:
        return QStringLiteral("Watch");
    case other:
        break;
    }
    return QStringLiteral("その他");
}

QString DeviceCategory::shortName(const QString &modelName) const {
    QString prefix;
    switch (value_) {
    case iPhone:
        prefix = QStringLiteral("iPhone ");
        break;
    case iPad:
        prefix = QStringLiteral("iPad ");
        break;
    case watch:
        prefix = QStringLiteral("Apple Watch ");
        break;
    case mac:
    case other:
        return modelName;
    }
    if (modelName.size() < prefix.size() || !Text::equalIgnoringCase(modelName.left(prefix.size()), prefix))
        return modelName;
    // "iPad (A16)" keeps its prefix: a bare parenthesis says nothing on its own.
    const QString rest = Text::trimmed(modelName.mid(prefix.size()));
    return rest.isEmpty() || rest.startsWith(u'(') ? modelName : rest;
}

DeviceCategory DeviceCategory::of(const QString &modelName) {
    const QString lower = modelName.toLower();
    const auto startsWithAny = [&lower](std::initializer_list<const char16_t *> prefixes) {
        for (const char16_t *prefix : prefixes) {
            if (lower.startsWith(QStringView(prefix)))
                return true;
        }
        return false;
    };
    if (lower.startsWith(u"iphone"))
        return iPhone;
    if (lower.startsWith(u"ipad"))
        return iPad;
    if (startsWithAny({u"apple watch", u"aw "}))
        return watch;
    if (startsWithAny({u"macbook", u"imac", u"mac ", u"mac studio", u"mac mini", u"mac pro",
                       u"studio display", u"pro display"}) ||
        lower == u"mac")
        return mac;
    return other;
}

std::optional<DeviceCategory> DeviceCategory::fromRawValue(const QString &raw) {
    for (const DeviceCategory category : allCases()) {
        if (category.rawValue() == raw)
            return category;
    }
    return std::nullopt;
}

QList<DeviceCategory> DeviceCategory::allCases() {
    return {iPhone, iPad, mac, watch, other};
}
