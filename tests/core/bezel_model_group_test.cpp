// SPDX-License-Identifier: MIT
#include "bezel_model_group.h"

#include "aspect_matcher.h"
#include "catalog_fixtures.h"

#include <gtest/gtest.h>
#include <utility>

using CatalogFixtures::bezel;
using CatalogFixtures::BezelFields;

namespace {

constexpr BezelOrientation portrait = BezelOrientation::portrait;
constexpr BezelOrientation landscape = BezelOrientation::landscape;

// Builds a group whose bezels all carry the group's model name. A model set in the fields passed
// in is overwritten, so tests leave it out. List order is kept, and many expectations below depend
// on which bezel comes first.
BezelModelGroup group(const QString &model, QList<BezelFields> bezels) {
    BezelModelGroup result{model, {}};
    // The reference is non-const because the model is written into the element. The list was taken
    // by value, so the caller's fields stay as they were.
    for (BezelFields &fields : bezels) {
        fields.model = model;
        result.bezels.append(bezel(fields));
    }
    return result;
}

// The same bezel with the sides of its window exchanged, so that it is drawn landscape.
BezelFields drawnLandscape(BezelFields fields) {
    // When a test gives no window size, this swaps the fixture's default sides, so the result is
    // landscape only while those defaults are taller than wide. An explicitly stated orientation
    // is not touched and would still win over the swapped window.
    std::swap(fields.apertureWidth, fields.apertureHeight);
    return fields;
}

} // namespace

TEST(BezelModelGroup, VariantsListKnownOnesFirstThenOthersByCodePoint) {
    // In the first row "Inner Open" and "Outer Open" precede "Alpha" although A sorts before I. In
    // the third, code points decide: B is 66, Z is 90 and a is 97, so "alpha" comes last. The
    // fourth shows repeated variants listed once.
    const struct {
        QStringList present;
        QStringList expected;
    } cases[] = {
        {{"Zeta", "Outer Open", "Alpha", "Inner Open"}, {"Inner Open", "Outer Open", "Alpha", "Zeta"}},
        {{"Outer Open", "Outer Closed", "Inner Open"}, {"Inner Open", "Outer Closed", "Outer Open"}},
        {{"alpha", "Zeta", "Beta"}, {"Beta", "Zeta", "alpha"}},
        {{"Zeta", "Zeta", "Alpha", "Zeta"}, {"Alpha", "Zeta"}},
        {{"inner open"}, {"inner open"}},
    };
    for (const auto &c : cases) {
        QList<BezelFields> bezels;
        for (const QString &variant : c.present)
            bezels.append({.file = variant + ".png", .variant = variant});
        EXPECT_EQ(group("iPhone 15", bezels).variants(), c.expected) << c.present.join(", ").toStdString();
    }
}

TEST(BezelModelGroup, GroupWithoutVariantsChoosesAmongAllBezels) {
    // Neither bezel has a variant, so there is no first variant to fall back to. The requested
    // variant is then ignored, and colour and orientation choose as usual.
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "blue.png", .color = "Blue"}, {.file = "pink.png", .color = "Pink"}});
    EXPECT_TRUE(phone.variants().isEmpty());
    EXPECT_EQ(phone.pick(portrait, "Pink", "Inner Open").bezelFile, "pink.png")
        << "an unknown variant must not hide the bezels of a group without variants";
    EXPECT_EQ(phone.colors(portrait, "Inner Open"), QStringList({"Blue", "Pink"}));
}

TEST(BezelModelGroup, UnknownVariantFallsBackToTheFirstVariantAndVariantlessBezelsAreNeverPicked) {
    // The list order is deliberately unhelpful: the variantless bezel is first and the outer one
    // precedes the inner. "inner.png" can therefore win only through the order of variants(),
    // which puts "Inner Open" ahead of "Outer Open".
    const BezelModelGroup fold =
        group("Galaxy Fold", {{.file = "plain.png", .color = "Blue"},
                              {.file = "outer.png", .color = "Blue", .variant = "Outer Open"},
                              {.file = "inner.png", .color = "Blue", .variant = "Inner Open"}});
    EXPECT_EQ(fold.pick(portrait, "Blue", "Missing").bezelFile, "inner.png");
    // Leaving the variant out ends in the same fallback as naming an unknown one.
    EXPECT_EQ(fold.pick(std::nullopt, std::nullopt, std::nullopt).bezelFile, "inner.png");
    EXPECT_EQ(fold.pick(portrait, "Blue", "Outer Open").bezelFile, "outer.png");
    EXPECT_EQ(fold.representative().bezelFile, "inner.png");
}

TEST(BezelModelGroup, VariantMatchingCountsLetterCaseButNotUnicodeForm) {
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "alpha.png", .variant = "Alpha"},
                            {.file = "cafe.png", .variant = QString::fromUtf8("Caf\u00E9")}});
    // The request spells the last letter as e plus the combining accent U+0301, while the bezel
    // stores the single character U+00E9. The two strings differ in code units, so they match only
    // if both are brought to one Unicode form.
    EXPECT_EQ(phone.pick(std::nullopt, std::nullopt, QString::fromUtf8("Cafe\u0301")).bezelFile, "cafe.png");
    // The lower-case c makes this an unknown variant, so the first variant is used. Neither name
    // is a known one, and A comes before C, which gives "Alpha".
    EXPECT_EQ(phone.pick(std::nullopt, std::nullopt, QString::fromUtf8("caf\u00E9")).bezelFile, "alpha.png");
}

TEST(BezelModelGroup, PickLooksForTheColourOnlyAmongBezelsOfTheRequestedOrientation) {
    const BezelModelGroup phone =
        group("iPhone 15", {drawnLandscape({.file = "gold-landscape.png", .color = "Gold"}),
                            {.file = "blue-portrait.png", .color = "Blue"},
                            {.file = "pink-portrait.png", .color = "Pink"}});
    // Orientation narrows the pool before colour is looked at: portrait with Gold finds no gold
    // portrait bezel and takes the first portrait one. Without an orientation the whole pool is
    // searched, so Gold finds the landscape bezel. If the colour is missing there too, the first
    // portrait bezel wins over the gold one that heads the list. The last row shows that colour
    // names are case-sensitive.
    const struct {
        std::optional<BezelOrientation> orientation;
        std::optional<QString> color;
        const char *expected;
    } cases[] = {
        {portrait, "Gold", "blue-portrait.png"},    {portrait, "Pink", "pink-portrait.png"},
        {landscape, "Pink", "gold-landscape.png"},  {std::nullopt, "Gold", "gold-landscape.png"},
        {std::nullopt, "Red", "blue-portrait.png"}, {std::nullopt, std::nullopt, "blue-portrait.png"},
        {portrait, "pink", "blue-portrait.png"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(phone.pick(c.orientation, c.color, std::nullopt).bezelFile, c.expected)
            << "orientation " << (c.orientation ? int(*c.orientation) : -1) << ", colour "
            << c.color.value_or("none").toStdString();
    }
}

TEST(BezelModelGroup, PickForAnOrientationNoBezelHasUsesTheWholePool) {
    const BezelModelGroup portraits =
        group("iPhone 15", {{.file = "blue.png", .color = "Blue"}, {.file = "pink.png", .color = "Pink"}});
    // No landscape bezel exists, so the orientation filter is dropped instead of yielding an empty
    // result. Colour still applies to the whole pool, which is why Pink is found here and Red ends
    // at the first bezel.
    EXPECT_EQ(portraits.pick(landscape, "Pink", std::nullopt).bezelFile, "pink.png");
    EXPECT_EQ(portraits.pick(landscape, "Red", std::nullopt).bezelFile, "blue.png");

    const BezelModelGroup mixed =
        group("iPad Air", {drawnLandscape({.file = "landscape.png"}),
                           {.file = "square.png", .apertureWidth = 800, .apertureHeight = 800}});
    EXPECT_EQ(mixed.pick(std::nullopt, std::nullopt, std::nullopt).bezelFile, "square.png")
        << "the first portrait bezel (a square counts as portrait) comes before the first bezel";

    const BezelModelGroup landscapes =
        group("MacBook Air", {drawnLandscape({.file = "a.png"}), drawnLandscape({.file = "b.png"})});
    // With no portrait bezel to prefer, list order decides.
    EXPECT_EQ(landscapes.pick(portrait, std::nullopt, std::nullopt).bezelFile, "a.png");
}

TEST(BezelModelGroup, RepresentativePrefersAPortraitBezel) {
    const BezelModelGroup phone =
        group("iPhone 15", {drawnLandscape({.file = "landscape.png"}), {.file = "portrait.png"}});
    EXPECT_EQ(phone.representative().bezelFile, "portrait.png");
    const BezelModelGroup mac =
        group("MacBook Air", {drawnLandscape({.file = "a.png"}), drawnLandscape({.file = "b.png"})});
    EXPECT_EQ(mac.representative().bezelFile, "a.png");
}

TEST(BezelModelGroup, OrientationsArePortraitFirstAndFollowTheVariant) {
    const BezelModelGroup fold =
        group("Galaxy Fold", {drawnLandscape({.file = "inner.png", .variant = "Inner Open"}),
                              {.file = "outer.png", .variant = "Outer Open"},
                              drawnLandscape({.file = "outer-landscape.png", .variant = "Outer Open"})});
    const QList<BezelOrientation> both = {portrait, landscape};
    const QList<BezelOrientation> landscapeOnly = {landscape};
    // Without an argument the whole group is examined. Passing std::nullopt is a different
    // question: it means no variant was requested, so the fallback picks "Inner Open", whose one
    // bezel is landscape.
    EXPECT_EQ(fold.orientations(), both);
    EXPECT_EQ(fold.orientations(std::nullopt), landscapeOnly);
    EXPECT_EQ(fold.orientations("Outer Open"), both);

    const BezelModelGroup stated =
        group("iPhone 15",
              {{.file = "a.png", .apertureWidth = 2000, .apertureHeight = 1000, .orientation = portrait}});
    EXPECT_EQ(stated.orientations(), QList<BezelOrientation>({portrait}))
        << "a stated orientation wins over the window";
}

TEST(BezelModelGroup, ColorsKeepFirstAppearanceWithinOrientationAndVariant) {
    // Pink is registered twice and the second bezel has no colour, so the portrait list must drop
    // both the repeat and the gap. Pink stays ahead of Blue because colours keep list order,
    // unlike variants, which are sorted.
    const BezelModelGroup phone = group("iPhone 15", {{.file = "1.png", .color = "Pink"},
                                                      {.file = "2.png"},
                                                      drawnLandscape({.file = "3.png", .color = "Gold"}),
                                                      {.file = "4.png", .color = "Blue"},
                                                      {.file = "5.png", .color = "Pink"}});
    EXPECT_EQ(phone.colors(portrait, std::nullopt), QStringList({"Pink", "Blue"}));
    EXPECT_EQ(phone.colors(landscape, std::nullopt), QStringList({"Gold"}));
}

TEST(BezelModelGroup, PhoneDrawnPortraitCanBeChosenTurned) {
    const BezelModelGroup phone = group("iPhone 15", {{.file = "blue.png", .color = "Blue"}});
    const QList<BezelOrientation> both = {portrait, landscape};
    // The one registered bezel is portrait; landscape is offered because the phone may be turned.
    EXPECT_EQ(phone.selectableOrientations(std::nullopt), both);

    const BezelSelection turned = phone.selection(landscape, "Blue", std::nullopt);
    // A selection keeps the bezel as registered next to the orientation wanted. Whether it is
    // rotated, and the resolved bezel, follow from comparing the two, so the registered data is
    // not altered by turning.
    EXPECT_EQ(turned.registered, phone.bezels[0]);
    EXPECT_EQ(turned.orientation, landscape);
    EXPECT_TRUE(turned.isRotated());
    EXPECT_EQ(turned.resolved(), phone.bezels[0].turned(landscape));
    // Three quarter turns clockwise equal one counter-clockwise. The tablet below goes the other
    // way, from landscape to portrait, with a single turn.
    EXPECT_EQ(turned.rotation().quarterTurns(), 3);

    const BezelSelection upright = phone.selection(portrait, "Blue", std::nullopt);
    EXPECT_FALSE(upright.isRotated());
    EXPECT_EQ(upright.resolved(), phone.bezels[0]);
    EXPECT_TRUE(upright.rotation().isIdentity());
}

TEST(BezelModelGroup, TabletDrawnLandscapeTurnsClockwiseToPortrait) {
    const BezelModelGroup tablet = group("iPad Air", {drawnLandscape({.file = "a.png"})});
    const BezelSelection turned = tablet.selection(portrait, std::nullopt, std::nullopt);
    EXPECT_TRUE(turned.isRotated());
    EXPECT_EQ(turned.rotation().quarterTurns(), 1);
}

TEST(BezelModelGroup, MacIsNeverTurned) {
    const BezelModelGroup mac = group("MacBook Air", {drawnLandscape({.file = "a.png", .color = "Silver"})});
    EXPECT_FALSE(mac.allowsRotation());
    EXPECT_EQ(mac.selectableOrientations(std::nullopt), QList<BezelOrientation>({landscape}));
    // The portrait request cannot be met, so the selection comes back as landscape. Callers have
    // to read the orientation from the result and not assume they got the one they asked for.
    const BezelSelection selection = mac.selection(portrait, std::nullopt, std::nullopt);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(selection, (BezelSelection{mac.bezels[0], landscape}));
    EXPECT_FALSE(selection.isRotated());
    // Silver exists, but no bezel of this group can be shown portrait, so no colour is offered for
    // it.
    EXPECT_TRUE(mac.selectableColors(portrait, std::nullopt).isEmpty());
}

TEST(BezelModelGroup, SelectableColorsOfAMissingOrientationComeFromTheBezelsThatWouldBeTurned) {
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "blue.png", .color = "Blue"}, {.file = "pink.png", .color = "Pink"}});
    EXPECT_EQ(phone.selectableColors(landscape, std::nullopt), QStringList({"Blue", "Pink"}));
    EXPECT_EQ(phone.selectableColors(portrait, std::nullopt), QStringList({"Blue", "Pink"}));

    BezelModelGroup withColourlessLandscape = phone;
    // This bezel bypasses group(), so its model has to be given by hand.
    withColourlessLandscape.bezels.append(bezel(drawnLandscape({.file = "plain.png", .model = "iPhone 15"})));
    EXPECT_TRUE(withColourlessLandscape.selectableColors(landscape, std::nullopt).isEmpty())
        << "a colourless landscape bezel exists, so nothing is turned";
}

TEST(BezelModelGroup, BestSelectionTurnsWhenTheScreenshotFitsOnlyTurned) {
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "a.png", .apertureWidth = 1179, .apertureHeight = 2556}});
    // The difference is measured relative to the window: the screenshot's ratio is 2556/1179 =
    // 2.168, the window's 1179/2556 = 0.461, and (2.168 - 0.461) / 0.461 gives 3.70. Turned, the
    // window has exactly the screenshot's ratio and the difference is 0.
    EXPECT_NEAR(*AspectMatcher::relativeDifference(2556, 1179, phone.bezels[0].aperture), 3.70, 0.005);
    const BezelSelection best = phone.bestSelection(2556, 1179, std::nullopt, std::nullopt);
    EXPECT_EQ(best, (BezelSelection{phone.bezels[0], landscape}));
    EXPECT_EQ(phone.bestSelection(1179, 2556, std::nullopt, std::nullopt),
              (BezelSelection{phone.bezels[0], portrait}));
}

TEST(BezelModelGroup, BestSelectionKeepsTheBezelUnturnedUnlessTurningIsClearlyBetter) {
    // In all three rows turning fits slightly better by number, yet a small gain must not turn the
    // bezel. For height 1200 the window's ratio is 0.8333, so a square screenshot differs by
    // 0.1667 / 0.8333 = 0.2; turned, the ratio is 1.2 and the difference 0.2 / 1.2 = 0.1667. That
    // gain of 0.033 is enough, while 0.0004 in the second row is not.
    const struct {
        double apertureHeight;
        BezelOrientation expected;
    } cases[] = {
        {1002, portrait},  // turned 0.001996 against 0.002 unturned: within the preference
        {1020, portrait},  // turned 0.0196 against 0.02
        {1200, landscape}, // turned 0.1667 against 0.2
    };
    for (const auto &c : cases) {
        const BezelModelGroup phone = group(
            "iPhone 15", {{.file = "a.png", .apertureWidth = 1000, .apertureHeight = c.apertureHeight}});
        EXPECT_EQ(phone.bestSelection(1000, 1000, std::nullopt, std::nullopt).orientation, c.expected)
            << "window 1000x" << c.apertureHeight << " for a square screenshot";
    }
}

TEST(BezelModelGroup, BestSelectionPrefersARegisteredBezelOfTheOtherOrientation) {
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "portrait.png"}, drawnLandscape({.file = "landscape.png"})});
    // Both bezels have the same window with its sides exchanged, so the portrait one turned would
    // fit just as well. The tie must go to the bezel that needs no turning.
    EXPECT_EQ(phone.bestSelection(2000, 1000, std::nullopt, std::nullopt),
              (BezelSelection{phone.bezels[1], landscape}));
}

TEST(BezelModelGroup, BestSelectionWithoutASizeUsesThePickedBezelAsDrawn) {
    const BezelModelGroup phone = group("iPhone 15", {drawnLandscape({.file = "landscape.png"})});
    // The expected orientation is landscape, so a missing size neither turns the bezel nor prefers
    // portrait when no portrait bezel is registered.
    const BezelSelection asDrawn{phone.bezels[0], landscape};
    EXPECT_EQ(phone.bestSelection(0, 1000, std::nullopt, std::nullopt), asDrawn);
    EXPECT_EQ(phone.bestSelection(1000, 0, std::nullopt, std::nullopt), asDrawn);
    // Two negative sides would divide to a plausible ratio of 1, so the sides themselves have to
    // be checked, not just their quotient.
    EXPECT_EQ(phone.bestSelection(-1, -1, std::nullopt, std::nullopt), asDrawn);
}

TEST(BezelModelGroup, BestSelectionKeepsTheRequestedColour) {
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "blue.png", .color = "Blue"}, {.file = "pink.png", .color = "Pink"}});
    // Both bezels fit equally well once turned, so without the colour filter nothing would favour
    // the second one.
    EXPECT_EQ(phone.bestSelection(2000, 1000, "Pink", std::nullopt),
              (BezelSelection{phone.bezels[1], landscape}));
}

TEST(BezelModelGroup, BestMatchNeverTurns) {
    const BezelModelGroup portraitOnly = group("iPhone 15", {{.file = "portrait.png"}});
    // bestMatch returns a bezel and not a selection, so it has no way to report a turn. A wide
    // screenshot therefore still gets the portrait bezel when no other is registered.
    EXPECT_EQ(portraitOnly.bestMatch(2000, 1000, std::nullopt, std::nullopt).bezelFile, "portrait.png");

    const BezelModelGroup both =
        group("iPhone 15", {{.file = "portrait.png"}, drawnLandscape({.file = "landscape.png"})});
    EXPECT_EQ(both.bestMatch(2000, 1000, std::nullopt, std::nullopt).bezelFile, "landscape.png");
    EXPECT_EQ(both.bestMatch(1000, 2000, std::nullopt, std::nullopt).bezelFile, "portrait.png");
    // Without a usable size there is nothing to compare, and the result is the first portrait
    // bezel, as with pick.
    EXPECT_EQ(both.bestMatch(0, 0, std::nullopt, std::nullopt).bezelFile, "portrait.png");
}

TEST(BezelModelGroup, EqualDifferencesGoToPortrait) {
    // The same window stated once as landscape: both fit any screenshot equally well.
    const BezelModelGroup phone =
        group("iPhone 15", {{.file = "wide.png", .orientation = landscape}, {.file = "tall.png"}});
    EXPECT_EQ(phone.bestMatch(1000, 1000, std::nullopt, std::nullopt).bezelFile, "tall.png");
    EXPECT_EQ(phone.bestSelection(1000, 1000, std::nullopt, std::nullopt),
              (BezelSelection{phone.bezels[1], portrait}));
}
