// SPDX-License-Identifier: MIT
#include "model_order.h"

#include "text.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace ModelOrder {

namespace {

// Estimates a release year and a rank from a model's name and sorts model groups by them. score()
// lowercases the name once, and the helpers below rely on that because their comparisons are
// case-sensitive. releaseYear() tries a year written in the name, then this table of exceptions,
// then the rule of the device family; tier() ranks models within a year. An exception applies when
// the name contains all of its keywords, in whatever order. A year of 0 stands for unknown and
// makes the whole score 0.
struct YearOverride {
    QStringList keywords;
    double year;
};

// Names whose year the general rules get wrong.
const QList<YearOverride> &yearOverrides() {
    // The first matching entry wins, so a narrower one has to stand before a broader one. Keywords
    // must be lowercase, and an entry without keywords would match every name. "(a17" is left open
    // so that "(a17 pro)" matches too. As an example of the need, "ipad air (m2)" would get 2022
    // from the general rule instead of 2024.
    static const QList<YearOverride> overrides{
        {{QStringLiteral("ipad (a16)")}, 2025},
        {{QStringLiteral("ipad mini"), QStringLiteral("(a17")}, 2024},
        {{QStringLiteral("ipad mini"), QStringLiteral("(a20")}, 2026},
        {{QStringLiteral("ipad air"), QStringLiteral("(m2)")}, 2024},
        {{QStringLiteral("ipad air"), QStringLiteral("(m3)")}, 2025},
        {{QStringLiteral("ipad air"), QStringLiteral("(m4)")}, 2026},
        {{QStringLiteral("macbook air"), QStringLiteral(" m3")}, 2024},
        {{QStringLiteral("macbook air"), QStringLiteral(" m4")}, 2025},
        {{QStringLiteral("macbook air"), QStringLiteral(" m5")}, 2026},
        {{QStringLiteral("macbook pro"), QStringLiteral(" m1")}, 2021},
        {{QStringLiteral("intel")}, 2018},
        {{QStringLiteral("macbook neo")}, 2026},
        {{QStringLiteral("proled")}, 2026},
        {{QStringLiteral("ultra 4")}, 2026},
        {{QStringLiteral("ultra 3")}, 2025},
        {{QStringLiteral("ultra 2")}, 2023},
    };
    return overrides;
}

// Capture group 1 of the first match, as a number.
std::optional<double> firstMatch(const QRegularExpression &pattern, const QString &text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// The years are not evenly spaced: chip 1 gives 2020 but chip 2 gives 2022. From 6 on the year is
// chip + 2020, so 6 gives 2026.
double macChipYear(double chip) {
    switch (static_cast<int>(chip)) {
    case 1:
        return 2020;
    case 2:
        return 2022;
    case 3:
        return 2023;
    case 4:
        return 2024;
    case 5:
        return 2025;
    default:
        return chip + 2020;
    }
}

// The named models are tested before the number, which would otherwise decide their year. "iphone
// 15" gives 15 + 2008 = 2023; without a number the year is unknown.
double iPhoneYear(const QString &lower) {
    static const QRegularExpression number(QStringLiteral("iphone (\\d+)"));
    if (lower.contains(u"duo"))
        return 2026;
    if (lower.contains(u"air"))
        return 2025;
    const std::optional<double> n = firstMatch(number, lower);
    return n ? *n + 2008 : 0;
}

// "(m4)" gives 2024 and "(a14" gives 2020. The M pattern needs the closing bracket right after the
// digits, the A pattern does not. An iPad without a chip in its name falls back to 2020 rather
// than to unknown.
double iPadYear(const QString &lower) {
    static const QRegularExpression mChip(QStringLiteral("\\(m(\\d+)\\)"));
    static const QRegularExpression aChip(QStringLiteral("\\(a(\\d+)"));
    if (const std::optional<double> chip = firstMatch(mChip, lower))
        return *chip + 2020;
    if (const std::optional<double> chip = firstMatch(aChip, lower))
        return *chip + 2006;
    return 2020;
}

// Numbered Ultras listed in yearOverrides() never get here, so 2022 serves the remaining ones.
// "series 9" and "s9" both give 2023.
double watchYear(const QString &lower) {
    static const QRegularExpression series(QStringLiteral("(?:series |\\bs)(\\d+)"));
    if (lower.contains(u"ultra"))
        return 2022;
    const std::optional<double> n = firstMatch(series, lower);
    return n ? *n + 2014 : 0;
}

double macYear(const QString &lower) {
    // One digit only: the closing word boundary keeps "m10" from being read as chip 1.
    static const QRegularExpression mChip(QStringLiteral("\\bm(\\d)\\b"));
    if (const std::optional<double> chip = firstMatch(mChip, lower))
        return macChipYear(*chip);
    if (lower.contains(u"5th gen"))
        return 2021;
    if (lower.contains(u"4th gen"))
        return 2018;
    return 0;
}

// The order matters: a year in the name beats the overrides, and these beat the family rules,
// which would otherwise give the listed names a different year in most cases.
double releaseYear(const QString &lower) {
    static const QRegularExpression anyYear(QStringLiteral("\\b(20\\d\\d)\\b"));
    // Most names hold no year: the cheap test spares them the match (a library lists hundreds).
    if (lower.contains(u"20"))
        if (const std::optional<double> year = firstMatch(anyYear, lower))
            return *year;
    for (const YearOverride &entry : yearOverrides())
        if (std::all_of(entry.keywords.begin(), entry.keywords.end(),
                        [&lower](const QString &keyword) { return lower.contains(keyword); }))
            return entry.year;
    // The category's prefixes are the families' prefixes; a bare "mac" has no chip and gets 0.
    switch (DeviceCategory::of(lower)) {
    case DeviceCategory::iPhone:
        return iPhoneYear(lower);
    case DeviceCategory::iPad:
        return iPadYear(lower);
    case DeviceCategory::watch:
        return watchYear(lower);
    case DeviceCategory::mac:
        return macYear(lower);
    case DeviceCategory::other:
        break;
    }
    return 0;
}

// Longer names are tested before the words they contain: "pro max" after "pro" would never be
// reached. A plain model ranks 2, above the mini and the "16e" kind.
double iPhoneTier(const QString &lower) {
    static const QRegularExpression eModel(QStringLiteral("\\d+e\\b"));
    if (lower.contains(u"duo"))
        return 7;
    if (lower.contains(u"pro max"))
        return 6;
    if (lower.contains(u"pro"))
        return 5;
    if (lower.contains(u"air"))
        return 4;
    if (lower.contains(u"plus"))
        return 3;
    if (lower.contains(u"mini") || eModel.match(lower).hasMatch())
        return 1;
    return 2;
}

double iPadTier(const QString &lower) {
    if (lower.contains(u"mini"))
        return 1;
    // Only the start of the name counts, so "pro" in a chip's name does not make an iPad a Pro.
    if (lower.startsWith(u"ipad pro"))
        return 4;
    return lower.contains(u"air") ? 3 : 2;
}

// "macbook" is part of the two names above it and has to be tested after them.
double otherTier(const QString &lower) {
    if (lower.contains(u"macbook pro"))
        return 5;
    if (lower.contains(u"macbook air"))
        return 4;
    if (lower.contains(u"macbook"))
        return 3;
    return lower.contains(u"imac") ? 2 : 1;
}

// A larger tier sorts first within a year.
double tier(const QString &lower) {
    switch (DeviceCategory::of(lower)) {
    case DeviceCategory::iPhone:
        return iPhoneTier(lower);
    case DeviceCategory::iPad:
        return iPadTier(lower);
    case DeviceCategory::watch:
        return lower.contains(u"ultra") ? 2 : 1;
    case DeviceCategory::mac:
    case DeviceCategory::other:
        break;
    }
    return otherTier(lower);
}

} // namespace

// "iPhone 15 Pro" gives 2023 * 100 + 5 = 202305. Tiers run from 1 to 7, so they never outweigh a
// year; a new tier has to stay below 100 for that to hold.
double score(const QString &modelName) {
    const QString lower = modelName.toLower();
    const double year = releaseYear(lower);
    return year > 0 ? year * 100 + tier(lower) : 0;
}

QList<BezelModelGroup> sortedNewestFirst(const QList<BezelModelGroup> &groups) {
    // Score and collate each name once rather than on every comparison.
    struct Scored {
        double score;
        QCollatorSortKey name;
        qsizetype index;
    };
    std::vector<Scored> scored;
    scored.reserve(size_t(groups.size()));
    for (qsizetype i = 0; i < groups.size(); ++i)
        scored.push_back({score(groups[i].model), Text::localizedStandardKey(groups[i].model), i});
    // Names of unknown year score 0 and so end up last. Both comparisons are strict, as the sort
    // requires, and groups equal in score and name keep their input order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.name.compare(b.name) > 0;
    });
    QList<BezelModelGroup> sorted;
    sorted.reserve(groups.size());
    // Only the keys were sorted; the index leads back to the group in the untouched input.
    for (const Scored &entry : scored)
        sorted.append(groups[entry.index]);
    return sorted;
}

} // namespace ModelOrder
