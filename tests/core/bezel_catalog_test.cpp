// SPDX-License-Identifier: MIT
#include "bezel_catalog.h"

#include "catalog_fixtures.h"

#include <gtest/gtest.h>

using CatalogFixtures::bezel;

// Checks how BezelCatalog sorts a flat list of bezels into model groups and then reduces those
// groups to device categories. Groups come in the order in which their models first appear and
// keep their bezels in list order, whereas categories come in an order of their own. The bezels
// are built in memory from the few fields a case needs.
TEST(BezelCatalog, GroupsByModelInOrderOfFirstAppearance) {
    const Bezel b1 = bezel({.file = "b1.png", .model = "iPhone 15"});
    const Bezel b2 = bezel({.file = "b2.png", .model = "iPad Air"});
    const Bezel b3 = bezel({.file = "b3.png", .model = "iPhone 15"});
    const QList<BezelModelGroup> expected = {{"iPhone 15", {b1, b3}}, {"iPad Air", {b2}}};
    EXPECT_EQ(BezelCatalog::groups({b1, b2, b3}), expected);
    EXPECT_TRUE(BezelCatalog::groups({}).isEmpty());
}

TEST(BezelCatalog, GroupsByTheOfficialModelName) {
    // Without a model the name is used, cleaned of its "bezel" prefix.
    const Bezel named = bezel({.file = "bezel - iPhone 15"});
    const Bezel modelled = bezel({.file = "other.png", .model = "iPhone 15"});
    const QList<BezelModelGroup> groups = BezelCatalog::groups({named, modelled});
    ASSERT_EQ(groups.size(), 1) << "the two bezels of one model were split";
    EXPECT_EQ(groups[0].model, "iPhone 15");
    EXPECT_EQ(groups[0].id(), "iPhone 15");
}

TEST(BezelCatalog, CanonicallyEqualModelNamesShareAGroup) {
    // The first two names look the same but differ in code units: one has a single accented
    // letter, the other an e followed by a combining accent. The group shows the spelling of its
    // first bezel.
    const Bezel composed = bezel({.file = "a.png", .model = QString::fromUtf8("Caf\u00E9 Phone")});
    const Bezel decomposed = bezel({.file = "b.png", .model = QString::fromUtf8("Cafe\u0301 Phone")});
    const Bezel capital = bezel({.file = "c.png", .model = QString::fromUtf8("CAF\u00C9 Phone")});
    const QList<BezelModelGroup> groups = BezelCatalog::groups({composed, decomposed, capital});
    ASSERT_EQ(groups.size(), 2) << "letter case must still separate models";
    EXPECT_EQ(groups[0].model, composed.model);
    EXPECT_EQ(groups[0].bezels, QList<Bezel>({composed, decomposed}));
}

TEST(BezelCatalog, CategoriesFollowCategoryOrderNotGroupOrder) {
    const QList<BezelModelGroup> groups =
        BezelCatalog::groups({bezel({.model = "Apple Watch Ultra"}), bezel({.model = "iPhone 15"}),
                              bezel({.model = "Apple Watch Series 9"})});
    // The watch groups come first and there are two of them, yet the result starts with iPhone and
    // names the watch category once.
    const QList<DeviceCategory> expected = {DeviceCategory::iPhone, DeviceCategory::watch};
    EXPECT_EQ(BezelCatalog::categories(groups), expected);
    EXPECT_TRUE(BezelCatalog::categories({}).isEmpty());
}
