// SPDX-License-Identifier: MIT
#include "model_order.h"

#include "values_printers.h"

#include <gtest/gtest.h>

namespace {

// Tests how ModelOrder scores device model names and sorts groups of bezels by them. The score
// table fixes single names; the sorting tests then go through the tie-breakers in turn: higher
// score, then descending name, then input order. group builds a group holding one bezel, and
// models flattens the sorted result to strings for comparison.
BezelModelGroup group(const QString &model, const QString &bezelFile = QStringLiteral("a.png")) {
    Bezel bezel;
    bezel.name = model;
    bezel.bezelFile = bezelFile;
    return {model, {bezel}};
}

// Joins model and file name, so that groups with the same model can still be told apart. It needs
// at least one bezel in each group, which group provides.
QStringList models(const QList<BezelModelGroup> &groups) {
    QStringList names;
    for (const BezelModelGroup &g : groups)
        names.append(g.model + u'|' + g.bezels.first().bezelFile);
    return names;
}

TEST(ModelOrder, Score) {
    // Non-zero scores read as a year times 100 plus a rank within it: iPhone 16e, 16 and 16 Plus
    // give 202401, 202402 and 202403. Brackets matter: "MacBook Air 13-inch (M3)" gives 202304 but
    // "MacBook Air M3" 202404. Names from which no year can be derived score 0, even from a known
    // family, such as "iPhone SE".
    const std::pair<const char *, double> cases[] = {
        {"iPhone 15 Pro Max", 202306},
        {"iPhone 16", 202402},
        {"iPhone 16e", 202401},
        {"iPhone Air", 202504},
        {"iPad Pro 13-inch (M4)", 202404},
        {"iPad mini (A17 Pro)", 202401},
        {"iPad Air 5th Gen (2022)", 202203},
        {"Apple Watch Ultra 2", 202302},
        {"Apple Watch Series 9 45mm", 202301},
        {"MacBook Air 13-inch (M3)", 202304},
        {"MacBook Air M3", 202404},
        {"iMac 24-inch", 0},
        // Edge cases.
        {"iPhone SE", 0},
        {"iPad", 202002},
        {"iPad (A16)", 202502},
        {"iPhone 15 (2023) Duo", 202307},
        {"iPhone 16 Plus", 202403},
        {"iPhone 13 mini", 202101},
        {"AW S10", 202401},
        {"Apple Watch Ultra", 202202},
        {"MacBook Pro 14-inch (M1)", 202005},
        {"MacBook Pro M1", 202105},
        {"iMac (M4)", 202402},
        {"Mac mini (M2)", 202201},
        {"MacBook Pro 16-inch Intel", 201805},
        {"Studio Display", 0},
        {"Pixel 9", 0},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(ModelOrder::score(QString::fromUtf8(name)), expected) << name;
}

TEST(ModelOrder, SortedNewestFirst) {
    const QList<BezelModelGroup> input{
        group(QStringLiteral("iMac 24-inch")),        group(QStringLiteral("iPhone 15 Pro Max")),
        group(QStringLiteral("Studio Display")),      group(QStringLiteral("iPhone 16")),
        group(QStringLiteral("Apple Watch Ultra 2")),
    };
    const QStringList expected{
        QStringLiteral("iPhone 16|a.png"),           QStringLiteral("iPhone 15 Pro Max|a.png"),
        QStringLiteral("Apple Watch Ultra 2|a.png"), QStringLiteral("Studio Display|a.png"),
        QStringLiteral("iMac 24-inch|a.png"),
    };
    // The scores are 0, 202306, 0, 202402 and 202302 in input order. The two zeros are settled by
    // name, descending: Studio Display before iMac.
    const QList<BezelModelGroup> sorted = ModelOrder::sortedNewestFirst(input);
    EXPECT_EQ(models(sorted), expected);
    // Compares whole groups, not just the strings that models makes of them.
    EXPECT_EQ(ModelOrder::sortedNewestFirst(sorted), sorted) << "sorting a sorted list changes nothing";
}

TEST(ModelOrder, EqualScoresByDescendingNumericNameOrder) {
    // Equal scores: the larger name first, with digit runs compared by value whatever the locale.
    const QList<BezelModelGroup> input{
        group(QStringLiteral("Display 9")),
        group(QStringLiteral("Display 10")),
        group(QStringLiteral("display 2")),
    };
    // Comparing by character would put 9 above 10. Case is ignored too: otherwise "display 2"
    // would come first, as d (64) is above D (44).
    EXPECT_EQ(models(ModelOrder::sortedNewestFirst(input)),
              (QStringList{QStringLiteral("Display 10|a.png"), QStringLiteral("Display 9|a.png"),
                           QStringLiteral("display 2|a.png")}));
}

TEST(ModelOrder, TiesKeepTheirInputOrder) {
    const QList<BezelModelGroup> input{
        group(QStringLiteral("Pixel"), QStringLiteral("first.png")),
        group(QStringLiteral("pixel"), QStringLiteral("second.png")),
        group(QStringLiteral("Pixel"), QStringLiteral("third.png")),
    };
    // All three score 0 and their names are equal apart from case, so only a stable sort keeps
    // this order. The file names are what makes it visible.
    EXPECT_EQ(models(ModelOrder::sortedNewestFirst(input)),
              (QStringList{QStringLiteral("Pixel|first.png"), QStringLiteral("pixel|second.png"),
                           QStringLiteral("Pixel|third.png")}));
}

} // namespace
