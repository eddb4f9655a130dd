// SPDX-License-Identifier: MIT
#include "app_store_size.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Family = AppStoreSize::Family;

// Maps the 1-based row numbers used in the test tables onto the list, so row(1) reads index 0 and
// row(31) reads index 30. The number must lie from 1 to the table size, because at() does not
// accept an index outside the list. The result refers into the list behind all(), not to a copy.
const AppStoreSize &row(int number) {
    return AppStoreSize::all().at(number - 1);
}

} // namespace

TEST(AppStoreSizeFamily, RawValuesRoundTripAndNothingElseIsAccepted) {
    const QList<Family> expectedOrder = {Family::iPhone, Family::iPad, Family::mac, Family::watch};
    EXPECT_EQ(Family::allCases(), expectedOrder);
    EXPECT_EQ(Family(Family::mac).rawValue(), "Mac");
    EXPECT_EQ(Family(Family::watch).rawValue(), "Apple Watch");
    for (const Family family : Family::allCases())
        EXPECT_EQ(Family::fromRawValue(family.rawValue()), family) << family.rawValue().toStdString();
    // Near misses show that matching neither folds case, trims spaces nor accepts part of a name:
    // "mac" fails although "Mac" is a raw value, and "Watch" fails without its "Apple " prefix.
    for (const char *raw : {"iphone", "mac", "Watch", "", " iPad"})
        EXPECT_FALSE(Family::fromRawValue(QString::fromUtf8(raw))) << "accepted '" << raw << "'";
}

TEST(AppStoreSize, TableHasThirtyOneRowsInFamilyOrderWithUniqueIds) {
    const QList<AppStoreSize> &all = AppStoreSize::all();
    ASSERT_EQ(all.size(), 31);
    QSet<QString> ids;
    for (qsizetype i = 0; i < all.size(); ++i) {
        ids.insert(all[i].id());
        if (i > 0) {
            // Equal neighbours are allowed since a family spans several rows. A family that
            // resumed after a later one would lower the integer value at that step and fail here.
            EXPECT_LE(int(all[i - 1].family), int(all[i].family))
                << "row " << i + 1 << " out of family order";
        }
    }
    // The set drops duplicates, so a single clash would leave 30 entries. Ids carry family and
    // size but no label, so two rows of one family with the same size would clash even under
    // different labels.
    EXPECT_EQ(ids.size(), 31) << "ids are not unique";
    // Comparing addresses rather than contents proves that both calls return the same list object.
    EXPECT_EQ(&AppStoreSize::all(), &all) << "the table is built again on each use";
}

TEST(AppStoreSize, RowsKeepTheirListedSizesLabelsAndRequiredMarks) {
    // The sample takes the first and last row of each family, plus inner rows such as 4 and 5,
    // which share a label but differ in size and required mark.
    const struct {
        int number;
        Family family;
        const char *label;
        qint64 width;
        qint64 height;
        bool isRequired;
    } cases[] = {
        {1, Family::iPhone, "Dynamic Island（大）", 1320, 2868, false},
        {4, Family::iPhone, "Dynamic Island（中）", 1179, 2556, true},
        {5, Family::iPhone, "Dynamic Island（中）", 1206, 2622, false},
        {12, Family::iPhone, "ホームボタン（中）", 750, 1334, false},
        {13, Family::iPad, "13インチ", 2064, 2752, true},
        {14, Family::iPad, "13インチ", 2048, 2732, false},
        {19, Family::iPad, "11インチ", 1640, 2360, false},
        {21, Family::iPad, "9.7インチ", 1536, 2048, false},
        {22, Family::mac, "16:10", 1280, 800, false},
        {25, Family::mac, "16:10", 2880, 1800, false},
        {26, Family::watch, "Ultra 4 / 3", 422, 514, false},
        {31, Family::watch, "Series 3 / 2 / 1", 312, 390, false},
    };
    for (const auto &c : cases) {
        const AppStoreSize expected{c.family, QString::fromUtf8(c.label), c.width, c.height, c.isRequired};
        EXPECT_EQ(row(c.number), expected)
            << "row " << c.number << " is " << row(c.number).title().toStdString();
    }
    int required = 0;
    for (const AppStoreSize &size : AppStoreSize::all())
        required += size.isRequired ? 1 : 0;
    // Rows 4 and 13 are already checked as required above, so a total of 2 means no unsampled row
    // carries the mark.
    EXPECT_EQ(required, 2) << "only one iPhone and one iPad size are required";
}

TEST(AppStoreSize, IdAndTitleSpellFamilyLabelAndSize) {
    EXPECT_EQ(row(1).id(), "iPhone-1320x2868");
    EXPECT_EQ(row(26).id(), "Apple Watch-422x514");
    EXPECT_EQ(row(22).id(), "Mac-1280x800");
    EXPECT_EQ(row(1).title(), QString::fromUtf8("Dynamic Island（大） 1320\u00D72868"));
    EXPECT_EQ(row(22).title(), QString::fromUtf8("16:10 1280\u00D7800"));
}

TEST(AppStoreSize, FindMatchesTheIdExactly) {
    const struct {
        std::optional<QString> id;
        std::optional<int> expectedRow;
    } cases[] = {
        {QStringLiteral("iPad-2064x2752"), 13},
        {QStringLiteral("iPhone-1320x2868"), 1},
        {QStringLiteral("Apple Watch-312x390"), 31},
        {QStringLiteral("iphone-1320x2868"), std::nullopt},
        {QStringLiteral("iPhone-1320X2868"), std::nullopt},
        {QStringLiteral("iPhone-2868x1320"), std::nullopt},
        {QStringLiteral(" iPhone-1320x2868"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto found = AppStoreSize::find(c.id);
        // Keeps a missing id distinct from an empty one in failure messages, where the latter
        // shows as ''.
        const std::string shown = c.id ? "'" + c.id->toStdString() + "'" : "no id";
        if (c.expectedRow) {
            // Must be an ASSERT, since the next line dereferences the result.
            ASSERT_TRUE(found) << shown << " found nothing";
            EXPECT_EQ(*found, row(*c.expectedRow)) << shown;
        } else {
            // The streamed message is evaluated only on failure, which is when found holds a
            // value, so the dereference is valid there.
            EXPECT_FALSE(found) << shown << " found " << found->id().toStdString();
        }
    }
}

TEST(AppStoreSize, CanvasTurnsPhoneAndTabletSizesOnly) {
    // Every other phone or tablet case starts from an upright size. This one starts wide, so
    // portrait must give 1320 by 2868 by putting the shorter side first, not by leaving the listed
    // order alone.
    const AppStoreSize landscapeListedPhone{Family::iPhone, QStringLiteral("test"), 2868, 1320};
    const struct {
        AppStoreSize size;
        BezelOrientation orientation;
        PixelSize expected;
    } cases[] = {
        {row(1), BezelOrientation::portrait, {1320, 2868}},
        {row(1), BezelOrientation::landscape, {2868, 1320}},
        {row(13), BezelOrientation::landscape, {2752, 2064}},
        {landscapeListedPhone, BezelOrientation::portrait, {1320, 2868}},
        {row(22), BezelOrientation::landscape, {1280, 800}},
        {row(22), BezelOrientation::portrait, {1280, 800}},
        {row(26), BezelOrientation::portrait, {422, 514}},
        {row(26), BezelOrientation::landscape, {422, 514}},
    };
    for (const auto &c : cases) {
        const PixelSize canvas = c.size.canvas(c.orientation);
        EXPECT_EQ(canvas, c.expected) << c.size.id().toStdString() << " as " << int(c.orientation) << " gave "
                                      << canvas.width << "x" << canvas.height;
    }
}
