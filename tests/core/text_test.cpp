// SPDX-License-Identifier: MIT
#include "text.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Checks the text helpers: trimming, equality with and without case, and the localized order used
// for sorting. The two constants below spell one word in two ways, with a precomposed é and with
// an e followed by a combining accent, 4 and 5 UTF-16 units, so a plain QString comparison tells
// them apart. Tests that treat them as equal therefore pass only if the helpers compare
// canonically.
const QString composed = QStringLiteral("Caf\u00e9");
const QString decomposed = QStringLiteral("Cafe\u0301");

TEST(Text, TrimsOnlySpacesAndTabs) {
    // Trimming stops at the first character that is neither space nor tab, so in the fourth case
    // the newline shields the space behind it. The ideographic and no-break spaces count as
    // content. QString compares null and empty as equal, so the last two cases do not pin which of
    // them comes back.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("  iPhone 15 \t"), QStringLiteral("iPhone 15")},
        {QStringLiteral("\t \tx"), QStringLiteral("x")},
        {QStringLiteral("\nx\n"), QStringLiteral("\nx\n")},
        {QStringLiteral(" \n x \r\n "), QStringLiteral("\n x \r\n")},
        {QStringLiteral("a  b"), QStringLiteral("a  b")},
        {QStringLiteral("\u3000x\u00a0"), QStringLiteral("\u3000x\u00a0")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text::trimmed(c.input), c.expected) << '"' << c.input.toStdString() << '"';
}

TEST(Text, EqualityIsCanonicalAndCaseSensitive) {
    EXPECT_TRUE(Text::equal(composed, decomposed));
    // Uppercasing gives CAFÉ, which differs from the constant in case alone.
    EXPECT_FALSE(Text::equal(composed, QStringLiteral("café").toUpper()));
    EXPECT_FALSE(Text::equal(QStringLiteral("iPhone"), QStringLiteral("iphone")));
    EXPECT_TRUE(Text::equal(std::optional<QString>(composed), std::optional<QString>(decomposed)));
    EXPECT_TRUE(Text::equal(std::optional<QString>(), std::optional<QString>()));
    // An empty string that is present is not the same as no string at all.
    EXPECT_FALSE(Text::equal(std::optional<QString>(QString()), std::optional<QString>()));
}

TEST(Text, IgnoringCaseStillCanonical) {
    // This passes only when case folding and canonical equivalence work together: the left side is
    // uppercase and precomposed, the right lowercase and decomposed.
    EXPECT_TRUE(Text::equalIgnoringCase(QStringLiteral("CAF\u00c9"), decomposed));
    EXPECT_TRUE(Text::equalIgnoringCase(QStringLiteral("iPhone"), QStringLiteral("IPHONE")));
    EXPECT_FALSE(Text::equalIgnoringCase(QStringLiteral("iPhone"), QStringLiteral("iPhone ")));
    EXPECT_TRUE(Text::containsIgnoringCase(QStringLiteral("Le ") + decomposed, QStringLiteral("CAF\u00c9")));
    // Ignoring case does not mean ignoring accents.
    EXPECT_FALSE(Text::containsIgnoringCase(QStringLiteral("Cafe"), QStringLiteral("caf\u00e9")));
}

// Also run by ctest under LC_ALL=C, where Qt's own collator ignores digit runs.
TEST(TextLocalizedOrder, DigitRunsCompareByValueAndCaseIsIgnored) {
    // Character by character, 9 would sort after the 1 of 10; by value it comes first.
    EXPECT_LT(Text::localizedStandardCompare(QStringLiteral("iPhone 9"), QStringLiteral("iPhone 10")), 0);
    EXPECT_GT(Text::localizedStandardCompare(QStringLiteral("iPhone 10"), QStringLiteral("iPhone 9")), 0);
    // By code unit, B (66) comes before a (97), so a case-sensitive comparison would fail here.
    EXPECT_LT(Text::localizedStandardCompare(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
    EXPECT_GT(Text::localizedStandardCompare(QStringLiteral("banana"), QStringLiteral("Apple")), 0);
    EXPECT_EQ(Text::localizedStandardCompare(QStringLiteral("iPad"), QStringLiteral("iPad")), 0);

    QStringList names{QStringLiteral("iPhone 15 Pro"), QStringLiteral("IPAD AIR"),
                      QStringLiteral("iPhone 9"),      QStringLiteral("iPhone 15"),
                      QStringLiteral("ipad 2"),        QStringLiteral("iPhone 100")};
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return Text::localizedStandardCompare(a, b) < 0; });
    // Digits go before letters, which puts "ipad 2" ahead of "IPAD AIR", and a text goes before a
    // longer one that it begins.
    EXPECT_EQ(names, (QStringList{QStringLiteral("ipad 2"), QStringLiteral("IPAD AIR"),
                                  QStringLiteral("iPhone 9"), QStringLiteral("iPhone 15"),
                                  QStringLiteral("iPhone 15 Pro"), QStringLiteral("iPhone 100")}))
        << names.join(u", ").toStdString();
}

// Sorting works each key out once; the keys must order exactly as the comparison does.
TEST(TextLocalizedOrder, SortKeysOrderAsTheComparisonDoes) {
    const QStringList texts{QStringLiteral("iPhone 9"),
                            QStringLiteral("iPhone 10"),
                            QStringLiteral("iphone 10"),
                            QStringLiteral("iPhone 10 Pro"),
                            composed,
                            decomposed,
                            QStringLiteral("cafe"),
                            QStringLiteral("a-b"),
                            QStringLiteral("a b"),
                            QStringLiteral("z01"),
                            QStringLiteral("z1"),
                            QString(),
                            QStringLiteral("Ägypten"),
                            QStringLiteral("Aegypten")};
    // Each text is also paired with itself and each pair is tried both ways round, so ties and
    // antisymmetry are covered too.
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const int compared = Text::localizedStandardCompare(a, b);
            const int keyed = Text::localizedStandardKey(a).compare(Text::localizedStandardKey(b));
            // Only the sign carries meaning, so both results are reduced to -1, 0 or 1 before they
            // are compared; 7 and 1 would agree.
            EXPECT_EQ((compared > 0) - (compared < 0), (keyed > 0) - (keyed < 0))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
    // Equal keys keep their order.
    QList<std::pair<QString, int>> items{{QStringLiteral("iPhone 10"), 1},
                                         {QStringLiteral("iPhone 9"), 2},
                                         {QStringLiteral("IPHONE 10"), 3},
                                         {QStringLiteral("iphone 10"), 4}};
    // Items 1, 3 and 4 differ only in case and so tie. Item 2, with the smaller number, moves to
    // the front and the others keep their order, giving 2, 1, 3, 4.
    Text::sortLocalized(items, [](const auto &item) { return item.first; });
    QList<int> order;
    for (const auto &item : items)
        order.append(item.second);
    EXPECT_EQ(order, (QList<int>{2, 1, 3, 4}));
}

} // namespace
