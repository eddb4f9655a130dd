// SPDX-License-Identifier: MIT
#include "screen_crop.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out where a screenshot is drawn in a window and how drags and typed values change that.
// Zoom multiplies the cover scale, the larger of the two axis ratios, and offsets are fractions of
// the window's size. Size and origin edits go through pixels: imageRect gives the current
// rectangle, a new centre is found there, and centredAt turns it back into a crop. These edits
// leave the offsets unlimited, so clamped has to run before the result is drawn or stored.
double coverScale(double sw, double sh, double aw, double ah) {
    return std::max(aw / sw, ah / sh);
}

// The largest zoom that shows the whole image, never above 1. An image of 100 by 200 in a window
// of 100 by 100 has ratios 1 and 0.5, which gives 0.5.
double fitZoom(double sw, double sh, double aw, double ah) {
    return std::min(aw / sw, ah / sh) / coverScale(sw, sh, aw, ah);
}

// Zero or below is the fit marker; anything else stays between a tenth of the fit zoom and the maximum.
double clampedZoom(double zoom, double sw, double sh, double aw, double ah) {
    const double fit = fitZoom(sw, sh, aw, ah);
    if (zoom <= 0)
        return fit;
    return std::min(std::max(zoom, fit * ScreenCrop::minScaleOfFit), ScreenCrop::maxZoom);
}

// False for NaN too, so guards written as !positive(x) also turn NaN away.
bool positive(double value) {
    return value > 0;
}

QPointF windowCentre(const Aperture &aperture) {
    return {aperture.x + aperture.width / 2, aperture.y + aperture.height / 2};
}

// The crop whose image is centred on centre, as fractions of the window's size.
ScreenCrop centredAt(double zoom, QPointF centre, const Aperture &aperture) {
    const QPointF window = windowCentre(aperture);
    return {zoom, (centre.x() - window.x()) / aperture.width, (centre.y() - window.y()) / aperture.height};
}

struct Candidate {
    double factor;
    double distance;
};

// Factors that make the dragged side match the window's extent or land the dragged edge on one of
// the window's two edges along one axis.
void appendCandidates(QList<Candidate> &candidates, double factor, double moved, double anchor,
                      double windowStart, double windowLength) {
    const double delta = moved - anchor;
    // A point level with the anchor stays put on this axis whatever the factor, and delta is a
    // divisor below.
    if (delta == 0)
        return;
    const double windowEnd = windowStart + windowLength;
    const double landing = anchor + factor * delta;
    // Distances are in pixels, so both axes can be compared. With the anchor at 0, moved at 80,
    // factor 1.2 and a window from 0 to 100, the point lands at 96: the length and the far edge
    // both offer factor 1.25 at distance 4, the near edge factor 0 at distance 96.
    candidates.append({windowLength / std::fabs(delta), std::fabs(factor * std::fabs(delta) - windowLength)});
    candidates.append({(windowStart - anchor) / delta, std::fabs(landing - windowStart)});
    candidates.append({(windowEnd - anchor) / delta, std::fabs(landing - windowEnd)});
}

// Scales about the image's centre so that one side of the drawn image gets the requested length.
ScreenCrop withImageSide(const ScreenCrop &crop, double requested, qreal (QRectF::*side)() const,
                         double screenshotWidth, double screenshotHeight, const Aperture &aperture) {
    if (!positive(requested))
        return crop;
    const QRectF rect = crop.imageRect(screenshotWidth, screenshotHeight, aperture);
    const double current = (rect.*side)();
    // A crop still holding the fit marker has an empty rectangle, which leaves no length to scale
    // from.
    if (!positive(current))
        return crop;
    return crop.resized(requested / current, rect.center(), screenshotWidth, screenshotHeight, aperture);
}

} // namespace

ScreenCrop ScreenCrop::clamped(double screenshotWidth, double screenshotHeight, double screenWidth,
                               double screenHeight) const {
    // No ratio can be formed from such sizes, so the image is centred and the fit marker becomes
    // zoom 1.
    if (!positive(screenshotWidth) || !positive(screenshotHeight) || !positive(screenWidth) ||
        !positive(screenHeight))
        return {std::min(std::max(zoom, 1.0), maxZoom), 0, 0};
    const double z = clampedZoom(zoom, screenshotWidth, screenshotHeight, screenWidth, screenHeight);
    const double scale = coverScale(screenshotWidth, screenshotHeight, screenWidth, screenHeight) * z;
    // Half the difference in length, as a fraction of the window: a larger image may slide until
    // its edge meets the window's, and a smaller one stays inside. A width of 150 over a window of
    // 100 allows 0.25 either way.
    const double limitX = std::fabs(screenshotWidth * scale - screenWidth) / 2 / screenWidth;
    const double limitY = std::fabs(screenshotHeight * scale - screenHeight) / 2 / screenHeight;
    return {z, std::min(limitX, std::max(offsetX, -limitX)), std::min(limitY, std::max(offsetY, -limitY))};
}

QRectF ScreenCrop::imageRect(double screenshotWidth, double screenshotHeight,
                             const Aperture &aperture) const {
    const double scale =
        coverScale(screenshotWidth, screenshotHeight, aperture.width, aperture.height) * zoom;
    const double width = screenshotWidth * scale;
    const double height = screenshotHeight * scale;
    const QPointF centre =
        windowCentre(aperture) + QPointF(offsetX * aperture.width, offsetY * aperture.height);
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

ScreenCrop ScreenCrop::resized(double factor, QPointF anchor, double screenshotWidth, double screenshotHeight,
                               const Aperture &aperture) const {
    // Zoom is a divisor below, so an unresolved fit marker comes back unchanged.
    if (!positive(screenshotWidth) || !positive(screenshotHeight) || !positive(aperture.width) ||
        !positive(aperture.height) || !positive(zoom))
        return *this;
    const double z =
        clampedZoom(zoom * factor, screenshotWidth, screenshotHeight, aperture.width, aperture.height);
    // The ratio left after clamping, not the requested factor, which would shift the anchor at a
    // limit: zoom 3 with factor 2 stops at 4, so the ratio is 4/3.
    const double effective = z / zoom;
    const QPointF centre = imageRect(screenshotWidth, screenshotHeight, aperture).center();
    return centredAt(z, anchor + effective * (centre - anchor), aperture);
}

ScreenCrop ScreenCrop::withImageWidth(double width, double screenshotWidth, double screenshotHeight,
                                      const Aperture &aperture) const {
    return withImageSide(*this, width, &QRectF::width, screenshotWidth, screenshotHeight, aperture);
}

ScreenCrop ScreenCrop::withImageHeight(double height, double screenshotWidth, double screenshotHeight,
                                       const Aperture &aperture) const {
    return withImageSide(*this, height, &QRectF::height, screenshotWidth, screenshotHeight, aperture);
}

ScreenCrop ScreenCrop::withImageOrigin(double x, double y, double screenshotWidth, double screenshotHeight,
                                       const Aperture &aperture) const {
    const QRectF rect = imageRect(screenshotWidth, screenshotHeight, aperture);
    // The position counts from the window's corner, hence the added aperture origin; half the size
    // turns the corner into a centre.
    const QPointF centre(aperture.x + x + rect.width() / 2, aperture.y + y + rect.height() / 2);
    return centredAt(zoom, centre, aperture);
}

ScreenCrop::SnappedPosition ScreenCrop::snappedPosition(double screenshotWidth, double screenshotHeight,
                                                        const Aperture &aperture, double threshold) const {
    const QRectF rect = imageRect(screenshotWidth, screenshotHeight, aperture);
    const double left = rect.left();
    const double top = rect.top();
    // Shifts that would align the left or the right edges; the shorter wins. For an image from 4
    // to 98 in a window from 0 to 100 they are -4 and 2, so 2 is taken if the threshold allows.
    const std::optional<double> dx =
        nearest({aperture.x - left, (aperture.x + aperture.width) - (left + rect.width())}, threshold);
    const std::optional<double> dy =
        nearest({aperture.y - top, (aperture.y + aperture.height) - (top + rect.height())}, threshold);
    // Tests whether a shift was found, not its value: an edge already in line gives 0 and still
    // counts as snapped.
    SnappedPosition result{*this, dx || dy};
    if (dx)
        result.crop.offsetX += *dx / aperture.width;
    if (dy)
        result.crop.offsetY += *dy / aperture.height;
    return result;
}

ScreenCrop::SnappedFactor ScreenCrop::snapFactor(double factor, QPointF moved, QPointF anchor,
                                                 const Aperture &aperture, double threshold) {
    QList<Candidate> candidates;
    appendCandidates(candidates, factor, moved.x(), anchor.x(), aperture.x, aperture.width);
    appendCandidates(candidates, factor, moved.y(), anchor.y(), aperture.y, aperture.height);
    std::optional<Candidate> best;
    for (const Candidate &candidate : candidates) {
        // A factor of zero or below would collapse or mirror the image; the negated form also
        // skips NaN.
        if (!(candidate.factor > 0 && candidate.distance <= threshold))
            continue;
        // On a tie the earlier candidate stays, so the horizontal axis goes before the vertical.
        if (!best || candidate.distance < best->distance)
            best = candidate;
    }
    if (!best)
        return {factor, false};
    return {best->factor, true};
}

std::optional<double> ScreenCrop::nearest(const QList<double> &values, double within) {
    std::optional<double> best;
    for (const double value : values) {
        if (!(std::fabs(value) <= within))
            continue;
        if (!best || std::fabs(value) < std::fabs(*best))
            best = value;
    }
    return best;
}
