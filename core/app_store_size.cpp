// SPDX-License-Identifier: MIT
#include "app_store_size.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace {

// One size group of a family: every listed size shares the label, and the widths in
// requiredWidths are the ones App Store Connect insists on.
QList<AppStoreSize> make(AppStoreSize::Family family, const QString &label,
                         const QList<std::pair<qint64, qint64>> &sizes, const QSet<qint64> &requiredWidths) {
    // The flag goes by width alone: with {1179}, 1179x2556 is required and 1206x2622 is not. Two
    // sizes of one width in a group, such as 1668x2420 and 1668x2388, could not be flagged apart.
    QList<AppStoreSize> rows;
    for (const auto &[width, height] : sizes)
        rows.append(AppStoreSize{family, label, width, height, requiredWidths.contains(width)});
    return rows;
}

// The order here is the order of all(). A family and size pair must appear once only, since id()
// leaves the label out and find() stops at the first match.
QList<AppStoreSize> makeTable() {
    using F = AppStoreSize::Family;
    QList<AppStoreSize> table;
    table << make(F::iPhone, QStringLiteral("Dynamic Island（大）"),
                  {{1320, 2868}, {1290, 2796}, {1260, 2736}}, {})
          << make(F::iPhone, QStringLiteral("Dynamic Island（中）"), {{1179, 2556}, {1206, 2622}}, {1179})
          << make(F::iPhone, QStringLiteral("Face ID（大）"), {{1284, 2778}, {1242, 2688}}, {})
          << make(F::iPhone, QStringLiteral("Face ID（中）"), {{1170, 2532}, {1125, 2436}, {1080, 2340}}, {})
          << make(F::iPhone, QStringLiteral("ホームボタン（大）"), {{1242, 2208}}, {})
          << make(F::iPhone, QStringLiteral("ホームボタン（中）"), {{750, 1334}}, {})
          << make(F::iPad, QStringLiteral("13インチ"), {{2064, 2752}, {2048, 2732}}, {2064})
          << make(F::iPad, QStringLiteral("11インチ"),
                  {{1488, 2266}, {1512, 2316}, {1668, 2420}, {1668, 2388}, {1640, 2360}}, {})
          << make(F::iPad, QStringLiteral("10.5インチ"), {{1668, 2224}}, {})
          << make(F::iPad, QStringLiteral("9.7インチ"), {{1536, 2048}}, {})
          << make(F::mac, QStringLiteral("16:10"), {{1280, 800}, {1440, 900}, {2560, 1600}, {2880, 1800}},
                  {});
    // Each watch label has a single size, so the rows are written out directly and isRequired
    // keeps its default of false.
    table << AppStoreSize{F::watch, QStringLiteral("Ultra 4 / 3"), 422, 514}
          << AppStoreSize{F::watch, QStringLiteral("Ultra 2 / Ultra"), 410, 502}
          << AppStoreSize{F::watch, QStringLiteral("Series 12 / 11 / 10"), 416, 496}
          << AppStoreSize{F::watch, QStringLiteral("Series 9 / 8 / 7"), 396, 484}
          << AppStoreSize{F::watch, QStringLiteral("Series 6 / 5 / 4 / SE"), 368, 448}
          << AppStoreSize{F::watch, QStringLiteral("Series 3 / 2 / 1"), 312, 390};
    return table;
}

} // namespace

// These strings are also the first part of id(), as in "Apple Watch-422x514"; changing one makes
// ids stored earlier unknown to find().
QString AppStoreSize::Family::rawValue() const {
    switch (value_) {
    case iPhone:
        return QStringLiteral("iPhone");
    case iPad:
        return QStringLiteral("iPad");
    case mac:
        return QStringLiteral("Mac");
    case watch:
        return QStringLiteral("Apple Watch");
    }
    Q_UNREACHABLE();
}

// The match is exact, case included. It walks allCases(), so a new family has to be added there as
// well as in rawValue().
std::optional<AppStoreSize::Family> AppStoreSize::Family::fromRawValue(const QString &raw) {
    for (const Family family : allCases())
        if (family.rawValue() == raw)
            return family;
    return std::nullopt;
}

QList<AppStoreSize::Family> AppStoreSize::Family::allCases() {
    return {iPhone, iPad, mac, watch};
}

QString AppStoreSize::id() const {
    return QStringLiteral("%1-%2x%3").arg(family.rawValue()).arg(width).arg(height);
}

// The label is filled in first and the later arg() calls search the result again, so a label must
// not contain a marker such as %2.
QString AppStoreSize::title() const {
    return QStringLiteral("%1 %2×%3").arg(label).arg(width).arg(height);
}

// The listed sides are sorted first, so the way a row is written does not matter: 1320x2868 gives
// 2868x1320 for landscape and 1320x2868 for portrait.
PixelSize AppStoreSize::canvas(BezelOrientation orientation) const {
    if (family == Family::mac || family == Family::watch)
        return {width, height};
    const qint64 longSide = std::max(width, height);
    const qint64 shortSide = std::min(width, height);
    return orientation == BezelOrientation::portrait ? PixelSize{shortSide, longSide}
                                                     : PixelSize{longSide, shortSide};
}

// Built on the first call and never changed after, so references to its rows stay good while the
// program runs.
const QList<AppStoreSize> &AppStoreSize::all() {
    static const QList<AppStoreSize> table = makeTable();
    return table;
}

// Ids carry the size as listed, not as turned: "iPhone-2868x1320" finds nothing.
std::optional<AppStoreSize> AppStoreSize::find(const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    for (const AppStoreSize &size : all())
        if (size.id() == *id)
            return size;
    return std::nullopt;
}
