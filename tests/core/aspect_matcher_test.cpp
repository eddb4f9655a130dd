// SPDX-License-Identifier: MIT
#include "aspect_matcher.h"

#include "catalog_fixtures.h"

#include <gtest/gtest.h>

using CatalogFixtures::bezel;

namespace {

// Checks how AspectMatcher compares a screenshot's width-to-height ratio with that of a bezel's
// screen window, and how those comparisons become suggestions. The early tests take
// relativeDifference by itself, then matches with a tolerance on top of it; the later ones hand
// lists of bezels to suggestionsAllowingRotation, which considers a bezel both as it is and
// turned. Expected suggestions pair a bezel with a turned flag and are compared in order. The
// helper here makes a square-cornered window at the origin, so that width and height alone vary.
Aperture aperture(double width, double height) {
    return Aperture{0, 0, width, height, 0, std::nullopt};
}

} // namespace

TEST(AspectMatcher, RelativeDifferenceComparesTheTwoRatios) {
    EXPECT_EQ(AspectMatcher::relativeDifference(1179, 2556, aperture(1179, 2556)), 0.0);
    EXPECT_DOUBLE_EQ(*AspectMatcher::relativeDifference(2000, 1000, aperture(1000, 1000)), 1.0);
    // The window's ratio is the divisor: 0.5 / 1 lies 0.5 from 1, while dividing the other way
    // round would give 1.0 as in the case above.
    EXPECT_DOUBLE_EQ(*AspectMatcher::relativeDifference(500, 1000, aperture(1000, 1000)), 0.5);
    EXPECT_NEAR(*AspectMatcher::relativeDifference(2556, 1179, aperture(1179, 2556)), 3.70, 0.005);
}

TEST(AspectMatcher, RelativeDifferenceDoesNotExistForEmptySizes) {
    const struct {
        qint64 width;
        qint64 height;
        Aperture aperture;
    } cases[] = {
        {1179, 2556, aperture(1179, 0)}, {1179, 2556, aperture(0, 2556)}, {1179, 2556, aperture(-1, 2556)},
        {0, 2556, aperture(1179, 2556)}, {1179, 0, aperture(1179, 2556)}, {-5, -5, aperture(1179, 2556)},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(AspectMatcher::relativeDifference(c.width, c.height, c.aperture))
            << c.width << "x" << c.height << " against " << c.aperture.width << "x" << c.aperture.height;
        // A tolerance of 1e9 would accept any ordinary difference, so a refusal here comes from
        // the missing value. The pair -5 x -5 matters because its quotient is a plausible 1.
        EXPECT_FALSE(AspectMatcher::matches(c.width, c.height, c.aperture, 1e9))
            << "an absent difference matched";
    }
}

TEST(AspectMatcher, MatchesIncludesADifferenceEqualToTheTolerance) {
    // 1010 / 1000 against a square differs by 0.01 up to rounding; take the computed value as the bound.
    const double difference = *AspectMatcher::relativeDifference(1010, 1000, aperture(1000, 1000));
    EXPECT_TRUE(AspectMatcher::matches(1010, 1000, aperture(1000, 1000), difference));
    EXPECT_FALSE(AspectMatcher::matches(1010, 1000, aperture(1000, 1000), difference / 2));
    EXPECT_TRUE(AspectMatcher::matches(1005, 1000, aperture(1000, 1000)));
    EXPECT_FALSE(AspectMatcher::matches(1020, 1000, aperture(1000, 1000)));
    // A ratio of 2 against 1 differs by exactly 1.0 in binary floating point, so this bound is hit
    // without rounding.
    EXPECT_TRUE(AspectMatcher::matches(2, 1, aperture(1, 1), 1.0));
}

// Differences of 0.7 % and 1.5 % on either side tell the tolerance of 0.01 from 0.005 and 0.02.
TEST(AspectMatcher, TheDefaultToleranceIsOnePercent) {
    for (const qint64 near : {1007, 993})
        EXPECT_TRUE(AspectMatcher::matches(near, 1000, aperture(1000, 1000))) << near << " x 1000";
    for (const qint64 off : {1015, 985})
        EXPECT_FALSE(AspectMatcher::matches(off, 1000, aperture(1000, 1000))) << off << " x 1000";
    // The same default must hold for suggestions. A square window fits 1007 x 1000 both ways,
    // giving two entries, and 1015 x 1000 neither way.
    const Bezel square = bezel({.file = "square.png", .apertureWidth = 1000, .apertureHeight = 1000});
    EXPECT_EQ(AspectMatcher::suggestionsAllowingRotation(1007, 1000, {square}, std::nullopt).size(), 2);
    EXPECT_TRUE(AspectMatcher::suggestionsAllowingRotation(1015, 1000, {square}, std::nullopt).isEmpty());
}

TEST(AspectMatcher, SquareScreenshotSuggestsTheBezelUnturnedThenTurned) {
    const Bezel square = bezel({.file = "square.png", .apertureWidth = 800, .apertureHeight = 800});
    const QList<AspectMatcher::Suggestion> expected = {{square, false}, {square, true}};
    EXPECT_EQ(AspectMatcher::suggestionsAllowingRotation(500, 500, {square}, std::nullopt), expected);
}

// The exclusion goes by file name and covers the unturned placement alone, so the bezel in use can
// still be offered for a landscape screenshot.
TEST(AspectMatcher, ExcludedBezelIsStillSuggestedTurned) {
    const Bezel portrait = bezel({.file = "portrait.png", .apertureWidth = 1000, .apertureHeight = 2000});
    const QList<AspectMatcher::Suggestion> turnedOnly = {{portrait, true}};
    EXPECT_EQ(
        AspectMatcher::suggestionsAllowingRotation(2000, 1000, {portrait}, QStringLiteral("portrait.png")),
        turnedOnly);
    EXPECT_TRUE(
        AspectMatcher::suggestionsAllowingRotation(1000, 2000, {portrait}, QStringLiteral("portrait.png"))
            .isEmpty())
        << "the excluded bezel was suggested unturned";
    const QList<AspectMatcher::Suggestion> unturned = {{portrait, false}};
    EXPECT_EQ(AspectMatcher::suggestionsAllowingRotation(1000, 2000, {portrait}, QStringLiteral("other.png")),
              unturned);
}

TEST(AspectMatcher, SuggestionsAreOrderedByDifferenceThenUnturnedFirstThenListOrder) {
    const Bezel close = bezel({.file = "close.png", .apertureWidth = 1000, .apertureHeight = 2010});
    const Bezel exactA = bezel({.file = "a.png", .apertureWidth = 1000, .apertureHeight = 2000});
    const Bezel landscape = bezel({.file = "landscape.png", .apertureWidth = 2000, .apertureHeight = 1000});
    const Bezel exactB = bezel({.file = "b.png", .apertureWidth = 500, .apertureHeight = 1000});
    const Bezel far = bezel({.file = "far.png", .apertureWidth = 1000, .apertureHeight = 1000});
    // Three windows fit 1000 x 2000 exactly. The landscape one precedes b.png in the list but
    // needs turning, so it comes after it; close.png is off by 0.005 and goes last although listed
    // first, and the square far.png is off by 1.0 either way and drops out.
    const QList<AspectMatcher::Suggestion> expected = {
        {exactA, false}, {exactB, false}, {landscape, true}, {close, false}};
    EXPECT_EQ(AspectMatcher::suggestionsAllowingRotation(1000, 2000, {close, exactA, landscape, exactB, far},
                                                         std::nullopt),
              expected);
}

TEST(AspectMatcher, ToleranceBoundsTheSuggestions) {
    // 0.5 / (1000 / 2100) is 1.05, a difference of 0.05 that lies between the default tolerance
    // and the 0.1 passed below.
    const Bezel close = bezel({.file = "close.png", .apertureWidth = 1000, .apertureHeight = 2100});
    EXPECT_TRUE(AspectMatcher::suggestionsAllowingRotation(1000, 2000, {close}, std::nullopt).isEmpty());
    const QList<AspectMatcher::Suggestion> loose = {{close, false}};
    EXPECT_EQ(AspectMatcher::suggestionsAllowingRotation(1000, 2000, {close}, std::nullopt, 0.1), loose);
}
