// SPDX-License-Identifier: MIT
// The background choices as the inspector lists and names them.
#include "model/background_kind.h"
#include "values_printers.h"

#include <gtest/gtest.h>

namespace {

// Checks that the background kinds come in a fixed order, that their display text doubles as their
// identity, and that a default-constructed kind is transparent.
struct KindCase {
    BackgroundKind kind;
    const char *rawValue;
    const char *shortName;
};

TEST(BackgroundKind, CasesInOrderWithTheirTexts) {
    const KindCase cases[] = {{BackgroundKind::solid, "単色", "単色"},
                              {BackgroundKind::gradient, "グラデーション", "グラデ"},
                              {BackgroundKind::transparent, "透明", "透明"}};
    const QList<BackgroundKind> all = BackgroundKind::allCases();
    // Stops the test if the count is off, because the loop below indexes the list with fixed
    // positions.
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const KindCase &c = cases[i];
        EXPECT_EQ(all[i], c.kind) << "case " << i << " out of order";
        EXPECT_EQ(c.kind.rawValue(), QString::fromUtf8(c.rawValue));
        EXPECT_EQ(c.kind.id(), c.kind.rawValue()) << "the display text is the identity";
        EXPECT_EQ(c.kind.shortName(), QString::fromUtf8(c.shortName));
    }
}

TEST(BackgroundKind, StartsTransparent) {
    // The model's start value is checked separately; this pins the default of the type itself.
    EXPECT_EQ(BackgroundKind(), BackgroundKind::transparent);
}

} // namespace
