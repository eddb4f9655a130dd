// SPDX-License-Identifier: MIT
#include "screen_crop.h"

#include "values_printers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A tall 1000 × 2000 screenshot in a square 500 × 500 window at (100, 200): cover scale 0.5,
// fit zoom 0.5.
constexpr double shotWidth = 1000;
constexpr double shotHeight = 2000;
// The cover scale is the larger of 500/1000 and 500/2000, so zoom 1 draws the image at 500 × 1000.
// The smaller ratio, 0.25, divided by 0.5 gives the fit zoom. The window's centre is (350, 450),
// from which the offsets are measured.
const Aperture window{100, 200, 500, 500, 0, std::nullopt};

// Applies no clamping, so tests can look at the rectangle of a crop outside the limits.
QRectF rectOf(const ScreenCrop &crop) {
    return crop.imageRect(shotWidth, shotHeight, window);
}

// Compares each side with a small tolerance, since the rectangles come from floating-point
// products; the labels tell which side is off.
void expectRect(const QRectF &actual, const QRectF &expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << "height";
}

TEST(ScreenCropClamped, LimitsZoomAndOffsetsForTheSizes) {
    // An offset may reach half the difference between image and window, as a fraction of the
    // window. At zoom 0.5 the image is 250 × 500, so x may move (500 - 250) / 2 / 500 = 0.25 and y
    // not at all. At zoom 4 it is 2000 × 4000, which gives 1.5 and 3.5. Zoom is settled first,
    // because the limits depend on it; it stays between a tenth of the fit zoom and 4, and zero or
    // less means fit.
    const struct {
        const char *what;
        ScreenCrop crop;
        ScreenCrop expected;
    } cases[] = {
        {"fit marker resolves to the fit zoom", ScreenCrop::fit, {0.5, 0, 0}},
        {"fit moves sideways up to a quarter", {0, 0.9, 0}, {0.5, 0.25, 0}},
        {"fit cannot move vertically", {0, -0.1, 0.3}, {0.5, -0.1, 0}},
        {"fill is already legal", ScreenCrop::fill, {1, 0, 0}},
        {"fill cannot move sideways", {1, 0.3, 0}, {1, 0, 0}},
        {"fill moves vertically up to a half", {1, 0, -0.9}, {1, 0, -0.5}},
        {"zoom above the maximum", {10, 0, 0}, {4, 0, 0}},
        {"maximum zoom widens the limits", {4, 2, -4}, {4, 1.5, -3.5}},
        {"zoom below a tenth of the fit zoom", {0.01, 0, 0}, {0.05, 0, 0}},
        {"negative zoom is the fit marker", {-3, 0, 0}, {0.5, 0, 0}},
    };
    for (const auto &c : cases) {
        const ScreenCrop actual = c.crop.clamped(shotWidth, shotHeight, 500, 500);
        EXPECT_DOUBLE_EQ(actual.zoom, c.expected.zoom) << c.what;
        EXPECT_DOUBLE_EQ(actual.offsetX, c.expected.offsetX) << c.what;
        EXPECT_DOUBLE_EQ(actual.offsetY, c.expected.offsetY) << c.what;
    }
}

TEST(ScreenCropClamped, FitRectIsCentredAndWholeScreenshotVisible) {
    // At zoom 0.5 the image is 250 × 500 around (350, 450), so its left edge is at 350 - 125 =
    // 225.
    expectRect(rectOf(ScreenCrop::fit.clamped(shotWidth, shotHeight, 500, 500)), {225, 200, 250, 500});
    // At the sideways limit the image's right edge lies on the window's right edge.
    expectRect(rectOf(ScreenCrop{0, 1, 0}.clamped(shotWidth, shotHeight, 500, 500)), {350, 200, 250, 500});
}

TEST(ScreenCropClamped, MatchingProportionsHaveFitZoomOne) {
    // Both ratios are 0.5 here, so covering and fitting need the same scale and the fit zoom is
    // exactly 1.
    EXPECT_EQ(ScreenCrop::fit.clamped(1170, 2532, 585, 1266), (ScreenCrop{1, 0, 0}));
}

TEST(ScreenCropClamped, EmptySizesKeepZoomBetweenOneAndMaximumAndCentre) {
    // With a side of zero or less there is no scale to derive a fit zoom from. The lower limit is
    // then 1 instead, so 0 and 0.5 both become 1 while 9 still becomes 4, and the offsets are
    // dropped.
    const struct {
        ScreenCrop crop;
        double sizes[4];
        ScreenCrop expected;
    } cases[] = {
        {{0, 0.2, 0.3}, {1000, 2000, 0, 500}, {1, 0, 0}},
        {{9, 0.2, 0.3}, {1000, 2000, 500, 0}, {4, 0, 0}},
        {{2, 0.2, 0.3}, {0, 2000, 500, 500}, {2, 0, 0}},
        {{0.5, 0.2, 0.3}, {1000, -1, 500, 500}, {1, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.crop.clamped(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]), c.expected);
}

TEST(ScreenCropImageRect, FillOverhangsAboveAndBelow) {
    // The height of 1000 is twice the window's, so 250 px stick out at each end: 200 - 250 = -50.
    expectRect(rectOf(ScreenCrop::fill), {100, -50, 500, 1000});
}

TEST(ScreenCropImageRect, OffsetsAreFractionsOfTheWindow) {
    expectRect(rectOf({1, 0, 0.5}), {100, 200, 500, 1000});
    // The offset of -0.5 moves the centre by half the window's width, not the image's: 350 - 250 =
    // 100. Half the image width of 1000 to the left of that is -400.
    expectRect(rectOf({2, -0.5, 0}), {-400, -550, 1000, 2000});
}

TEST(ScreenCropImageRect, UnresolvedFitMarkerIsEmpty) {
    // The fit marker has zoom 0, and imageRect does not resolve it. The result is an empty
    // rectangle at the window's centre, so callers have to clamp before they draw.
    const QRectF rect = rectOf(ScreenCrop::fit);
    EXPECT_EQ(rect.width(), 0);
    EXPECT_EQ(rect.height(), 0);
    EXPECT_EQ(rect.center(), QPointF(350, 450));
}

TEST(ScreenCropResized, AnchorStaysWhereItWas) {
    // The requested factor is limited through the zoom it leads to: 1 × 10 stops at 4, and 0.5 ×
    // 0.01 = 0.005 rises to 0.05. The offsets must then follow the zoom actually reached, or the
    // anchor would drift whenever a limit applies.
    const struct {
        const char *what;
        double factor;
        ScreenCrop crop;
        double expectedZoom;
    } cases[] = {
        {"doubling", 2, ScreenCrop::fill, 2},
        {"past the maximum", 10, ScreenCrop::fill, 4},
        {"below the minimum", 0.01, {0.5, 0, 0}, 0.05},
        {"shrinking from an offset crop", 0.5, {2, 0.3, -0.2}, 1},
    };
    for (const auto &c : cases) {
        const QRectF before = rectOf(c.crop);
        const QPointF anchor = before.topLeft();
        const ScreenCrop after = c.crop.resized(c.factor, anchor, shotWidth, shotHeight, window);
        EXPECT_DOUBLE_EQ(after.zoom, c.expectedZoom) << c.what;
        const QRectF rect = rectOf(after);
        EXPECT_NEAR(rect.left(), anchor.x(), 1e-9) << c.what;
        EXPECT_NEAR(rect.top(), anchor.y(), 1e-9) << c.what;
        // The growth is taken from the two zooms, not from c.factor, because the factor may have
        // been cut.
        EXPECT_NEAR(rect.width(), before.width() * c.expectedZoom / c.crop.zoom, 1e-9) << c.what;
    }
}

TEST(ScreenCropResized, ScalesAboutAnInteriorPointWithoutClampingOffsets) {
    // Doubling about the window's bottom-right corner pushes the centre beyond the offset limits.
    const ScreenCrop after = ScreenCrop::fill.resized(2, {600, 700}, shotWidth, shotHeight, window);
    EXPECT_EQ(after, (ScreenCrop{2, -0.5, -0.5}));
    expectRect(rectOf(after), {-400, -800, 1000, 2000});
}

TEST(ScreenCropResized, DegenerateInputsLeaveTheCropUnchanged) {
    const ScreenCrop crop{1.5, 0.1, 0.2};
    // A window without height has no usable scale, and neither has an image without width. In both
    // cases the crop comes back as it was.
    const Aperture flat{100, 200, 500, 0, 0, std::nullopt};
    EXPECT_EQ(crop.resized(2, {0, 0}, 0, shotHeight, window), crop);
    EXPECT_EQ(crop.resized(2, {0, 0}, shotWidth, shotHeight, flat), crop);
    // Zoom 0 cannot be multiplied, so the fit marker has to be resolved by clamped before
    // resizing.
    EXPECT_EQ(ScreenCrop::fit.resized(2, {0, 0}, shotWidth, shotHeight, window), ScreenCrop::fit);
}

TEST(ScreenCropWithImageSize, KeepsTheCentreAndProportions) {
    // Zoom 1 is 500 px wide, so 300 px means zoom 0.6 and a height of 600. The centre stays at
    // (350, 450), which puts the corner at (200, 150).
    const ScreenCrop byWidth = ScreenCrop::fill.withImageWidth(300, shotWidth, shotHeight, window);
    expectRect(rectOf(byWidth), {200, 150, 300, 600});
    const ScreenCrop byHeight = ScreenCrop::fill.withImageHeight(600, shotWidth, shotHeight, window);
    expectRect(rectOf(byHeight), {200, 150, 300, 600});
    EXPECT_DOUBLE_EQ(byWidth.zoom, 0.6);
    EXPECT_DOUBLE_EQ(byHeight.zoom, 0.6);
}

TEST(ScreenCropWithImageSize, RequestsBeyondTheLimitsGiveTheNearestAllowedSize) {
    // The zoom limits apply here too: 4 × 500 = 2000 px at most in width, and 0.05 × 1000 = 50 px
    // at least in height.
    EXPECT_NEAR(rectOf(ScreenCrop::fill.withImageWidth(1e6, shotWidth, shotHeight, window)).width(), 2000,
                1e-9);
    EXPECT_NEAR(rectOf(ScreenCrop::fill.withImageHeight(1, shotWidth, shotHeight, window)).height(), 50,
                1e-9);
}

TEST(ScreenCropWithImageSize, NonPositiveRequestOrEmptyImageLeavesTheCropUnchanged) {
    const ScreenCrop crop{1.5, 0.1, 0.2};
    // NaN compares false with everything, so a check written as request <= 0 would let it through
    // and spoil the zoom.
    for (const double request : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(crop.withImageWidth(request, shotWidth, shotHeight, window), crop) << request;
        EXPECT_EQ(crop.withImageHeight(request, shotWidth, shotHeight, window), crop) << request;
    }
    // The fit marker has no size to scale from, so even a valid request leaves it alone.
    EXPECT_EQ(ScreenCrop::fit.withImageWidth(300, shotWidth, shotHeight, window), ScreenCrop::fit);
}

TEST(ScreenCropWithImageOrigin, PlacesTheTopLeftCornerRelativeToTheWindow) {
    // Origin (0, 0) is the window's corner, not the page's. The centre of the 1000 px tall image
    // then lies at y = 200 + 500 = 700, and (700 - 450) / 500 gives the offset 0.5.
    const ScreenCrop atCorner = ScreenCrop::fill.withImageOrigin(0, 0, shotWidth, shotHeight, window);
    EXPECT_EQ(atCorner, (ScreenCrop{1, 0, 0.5}));
    expectRect(rectOf(atCorner), {100, 200, 500, 1000});
    // Outside the offset limits: not clamped.
    const ScreenCrop far = ScreenCrop{2, 0, 0}.withImageOrigin(-50, 300, shotWidth, shotHeight, window);
    EXPECT_EQ(far.zoom, 2);
    expectRect(rectOf(far), {50, 500, 1000, 2000});
}

TEST(ScreenCropNearest, SmallestMagnitudeWithinTheLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sign is kept and only the magnitude is compared. The limit itself still counts, as 5
    // within 5 shows; on a tie the earlier value wins; NaN is skipped and does not hide the values
    // after it. Nothing within the limit gives nullopt.
    const struct {
        QList<double> values;
        double within;
        std::optional<double> expected;
    } cases[] = {
        {{}, 5, std::nullopt},      {{3, -2}, 5, -2}, {{-2, 2}, 5, -2}, {{2, -2}, 5, 2},
        {{6, -7}, 5, std::nullopt}, {{5, 9}, 5, 5},   {{nan, 4}, 5, 4}, {{nan}, 5, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenCrop::nearest(c.values, c.within), c.expected) << "within " << c.within;
}

// A 502 × 1004 image whose left edge is 3 px inside the window and right edge 5 px outside; its top
// and bottom are 252 px away from the window's.
const ScreenCrop leftInside{1.004, 0.008, 0};

TEST(ScreenCropSnappedPosition, MovesTheNearerEdgeWithinTheThreshold) {
    const QRectF before = rectOf(leftInside);
    ASSERT_NEAR(before.left(), 103, 1e-9);
    ASSERT_NEAR(before.left() + before.width(), 605, 1e-9);

    // The left edge needs a move of -3 and the right edge one of -5. Both are within 8, so the
    // smaller one is taken.
    const ScreenCrop::SnappedPosition snapped = leftInside.snappedPosition(shotWidth, shotHeight, window, 8);
    EXPECT_TRUE(snapped.snapped);
    EXPECT_EQ(snapped.crop.zoom, leftInside.zoom);
    EXPECT_EQ(snapped.crop.offsetY, 0) << "top and bottom are far from the window's";
    expectRect(rectOf(snapped.crop), before.translated(-3, 0));
}

TEST(ScreenCropSnappedPosition, NothingWithinTheThresholdDoesNotMove) {
    // With a threshold of 2 even the 3 px move is too far, and the crop must come back exactly,
    // without rounding from a recomputation.
    const ScreenCrop::SnappedPosition snapped = leftInside.snappedPosition(shotWidth, shotHeight, window, 2);
    EXPECT_FALSE(snapped.snapped);
    EXPECT_EQ(snapped.crop, leftInside);
}

TEST(ScreenCropSnappedPosition, LeftAndTopWinTiesAndBothAxesSnap) {
    // 494 × 988, 3 px inside the window on the left and right; top 4 px below the window's top edge.
    const double zoom = 0.988;
    // The image is 988 px tall, so a top at 204 puts the centre at 204 + 494 = 698. That is 248 px
    // below the window's centre, or 0.496 of its height.
    const double offsetY = (200 + 4 + 494 - 450) / 500.0;
    const ScreenCrop crop{zoom, 0, offsetY};
    ASSERT_NEAR(rectOf(crop).left(), 103, 1e-9);
    ASSERT_NEAR(rectOf(crop).top(), 204, 1e-9);
    const ScreenCrop::SnappedPosition snapped = crop.snappedPosition(shotWidth, shotHeight, window, 5);
    EXPECT_TRUE(snapped.snapped);
    EXPECT_NEAR(rectOf(snapped.crop).left(), 100, 1e-9) << "the left edge wins a tie";
    EXPECT_NEAR(rectOf(snapped.crop).top(), 200, 1e-9);
}

TEST(ScreenCropSnapFactor, PicksTheClosestAlignmentWithinTheThreshold) {
    // Dragging the bottom-right corner of a 300 × 200 rectangle anchored at the window's top-left.
    const QPointF anchor(100, 200);
    const QPointF moved(400, 400);
    // A factor f puts the dragged corner at x = 100 + 300f and y = 200 + 200f. It meets the right
    // edge at 500/300 and the bottom edge at 2.5. The threshold is the distance in pixels on that
    // axis, not a difference of factors: 1.65 gives x = 595, 5 px short. In the tie, factor 2 is
    // 100 px past the right edge and 100 px above the bottom.
    const struct {
        const char *what;
        double factor;
        double threshold;
        double expectedFactor;
        bool expectedSnapped;
    } cases[] = {
        {"width 480, 20 px short of the window", 1.6, 8, 1.6, false},
        {"width 480 with a wide threshold", 1.6, 25, 500.0 / 300, true},
        {"width 495 snaps to the window's width", 1.65, 8, 500.0 / 300, true},
        {"height 500 exactly", 2.5, 1, 2.5, true},
        {"height 498 snaps to the window's height", 2.49, 5, 2.5, true},
        {"exact threshold counts", 1.6, 20, 500.0 / 300, true},
        {"a tie goes to the earlier, horizontal candidate", 2, 100, 500.0 / 300, true},
    };
    for (const auto &c : cases) {
        const ScreenCrop::SnappedFactor result =
            ScreenCrop::snapFactor(c.factor, moved, anchor, window, c.threshold);
        EXPECT_DOUBLE_EQ(result.factor, c.expectedFactor) << c.what;
        EXPECT_EQ(result.snapped, c.expectedSnapped) << c.what;
    }
}

TEST(ScreenCropSnapFactor, DraggedEdgeLandsOnTheNearWindowEdge) {
    // Anchor right of the window, dragging leftwards: the dragged edge would land at x = 104, 4 px
    // right of the window's left edge.
    const ScreenCrop::SnappedFactor result = ScreenCrop::snapFactor(11.92, {650, 450}, {700, 450}, window, 5);
    EXPECT_TRUE(result.snapped);
    EXPECT_DOUBLE_EQ(result.factor, (100.0 - 700) / (650 - 700));
}

TEST(ScreenCropSnapFactor, NonPositiveFactorsAreNeverCandidates) {
    // The anchor on the window's left edge makes the left-edge candidate factor 0.
    const ScreenCrop::SnappedFactor result = ScreenCrop::snapFactor(0.01, {101, 450}, {100, 450}, window, 1);
    EXPECT_FALSE(result.snapped);
    EXPECT_EQ(result.factor, 0.01);
}

TEST(ScreenCropSnapFactor, ZeroLengthDragNeverSnaps) {
    // With no distance on either axis, a candidate factor would need a division by zero. The huge
    // threshold shows that distance is not what prevents the snap.
    const ScreenCrop::SnappedFactor result = ScreenCrop::snapFactor(1.7, {300, 300}, {300, 300}, window, 1e9);
    EXPECT_FALSE(result.snapped);
    EXPECT_EQ(result.factor, 1.7);
}

} // namespace
