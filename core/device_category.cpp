// SPDX-License-Identifier: MIT
#include "device_category.h"

#include "text.h"

namespace {

// Sorts model names into kinds by their leading words, and gives each kind its raw text, its label
// and a shorter form of its model names. The enum value is the index into caseTexts, so a kind
// added or moved in the enum needs the same change in this table. fromRawValue() searches
// allCases(), so a kind left out there can't be read back.
struct CaseTexts {
    QStringView rawValue;
    QStringView label;
};

// In the order of DeviceCategory::Value.
constexpr CaseTexts caseTexts[] = {
    {u"iPhone", u"iPhone"}, {u"iPad", u"iPad"}, {u"mac", u"Mac"}, {u"watch", u"Watch"}, {u"other", u"その他"},
};

} // namespace

QString DeviceCategory::rawValue() const {
    return caseTexts[value_].rawValue.toString();
}

QString DeviceCategory::label() const {
    return caseTexts[value_].label.toString();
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
    // The prefix ends in a space, so "iPhone 15" becomes "15", while a bare "iPhone" is shorter
    // than the prefix and returns unchanged.
    if (modelName.size() < prefix.size() || !Text::equalIgnoringCase(modelName.left(prefix.size()), prefix))
        return modelName;
    // "iPad (A16)" keeps its prefix: a bare parenthesis says nothing on its own.
    const QString rest = Text::trimmed(modelName.mid(prefix.size()));
    return rest.isEmpty() || rest.startsWith(u'(') ? modelName : rest;
}

DeviceCategory DeviceCategory::of(const QString &modelName) {
    const QString lower = modelName.toLower();
    const auto startsWithAny = [&lower](std::initializer_list<const char16_t *> prefixes) {
        for (const char16_t *prefix : prefixes)
            if (lower.startsWith(QStringView(prefix)))
                return true;
        return false;
    };
    if (lower.startsWith(u"iphone"))
        return iPhone;
    if (lower.startsWith(u"ipad"))
        return iPad;
    // The space in "aw " keeps longer words that begin with those letters out.
    if (startsWithAny({u"apple watch", u"aw "}))
        return watch;
    // "mac " needs its space for the same reason, so a bare "mac" is compared whole.
    if (startsWithAny({u"macbook", u"imac", u"mac ", u"mac studio", u"mac mini", u"mac pro",
                       u"studio display", u"pro display"}) ||
        lower == u"mac")
        return mac;
    return other;
}

// The match is exact, case included: "mac" is found, "Mac" gives nullopt.
std::optional<DeviceCategory> DeviceCategory::fromRawValue(const QString &raw) {
    for (const DeviceCategory category : allCases())
        if (category.rawValue() == raw)
            return category;
    return std::nullopt;
}

QList<DeviceCategory> DeviceCategory::allCases() {
    return {iPhone, iPad, mac, watch, other};
}
