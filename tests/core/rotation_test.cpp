// SPDX-License-Identifier: MIT
#include "rotation.h"

#include <gtest/gtest.h>

// Checks that a quarter-turn count is reduced to 0–3 when a rotation is made, and that turning,
// comparing and the axis swap all work on that reduced count.
TEST(Rotation, KeepsTheCountInZeroToThreeAsTheRemainderModuloFour) {
    const struct {
        // Negative counts need more than C++'s %, which keeps the sign: -5 % 4 is -1, and adding 4
        // gives 3.
        qint64 given;
        qint64 expected;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {5, 1}, {7, 3}, {-1, 3}, {-4, 0}, {-5, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(Rotation(c.given).quarterTurns(), c.expected) << "made from " << c.given;
}

TEST(Rotation, NoneIsTheIdentity) {
    EXPECT_EQ(Rotation::none().quarterTurns(), 0);
    EXPECT_TRUE(Rotation::none().isIdentity());
    EXPECT_FALSE(Rotation(1).isIdentity());
    // Four turns reduce to 0, so equality sees a full circle as none.
    EXPECT_EQ(Rotation::none(), Rotation(4));
}

TEST(Rotation, TurningWrapsAroundAtBothEnds) {
    EXPECT_EQ(Rotation(3).rotatedClockwise(), Rotation::none());
    EXPECT_EQ(Rotation::none().rotatedCounterClockwise().quarterTurns(), 3);
    EXPECT_EQ(Rotation(1).rotatedClockwise().quarterTurns(), 2);
    EXPECT_EQ(Rotation(2).rotatedCounterClockwise().quarterTurns(), 1);
}

TEST(Rotation, OnlyOddQuarterTurnsSwapTheAxes) {
    const bool expected[] = {false, true, false, true};
    for (qint64 turns = 0; turns < 4; ++turns)
        EXPECT_EQ(Rotation(turns).swapsAxes(), expected[turns]) << turns << " quarter turns";
}
