// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

// How the screenshot sits in the screen window: zoom relative to the cover scale, and the
// offset of its centre as fractions of the window's size. Geometry is in bezel-image pixels,
// top-left origin, y down.
struct ScreenCrop {
    double zoom = 0;
    double offsetX = 0;
    double offsetY = 0;

    static constexpr double maxZoom = 4;
    static constexpr double minScaleOfFit = 0.1;
    static const ScreenCrop fit;  // zoom 0: the fit marker
    static const ScreenCrop fill; // zoom 1: covers the window

    struct SnappedPosition;
    struct SnappedFactor {
        double factor = 1;
        bool snapped = false;
    };

    // Before drawing or storing: fit marker resolved, zoom and offsets brought within their limits.
    ScreenCrop clamped(double screenshotWidth, double screenshotHeight, double screenWidth,
                       double screenHeight) const;
    // Where the screenshot lands in bezel pixels, for the zoom as stored: call it on a clamped crop.
    QRectF imageRect(double screenshotWidth, double screenshotHeight, const Aperture &aperture) const;
    // A corner drag: zoom times factor (clamped), the anchor corner held still.
    ScreenCrop resized(double factor, QPointF anchor, double screenshotWidth, double screenshotHeight,
                       const Aperture &aperture) const;
    // A typed width or height of the drawn screenshot, scaled about its centre.
    ScreenCrop withImageWidth(double width, double screenshotWidth, double screenshotHeight,
                              const Aperture &aperture) const;
    ScreenCrop withImageHeight(double height, double screenshotWidth, double screenshotHeight,
                               const Aperture &aperture) const;
    // A typed position of the drawn screenshot, (x, y) from the window's top-left corner.
    ScreenCrop withImageOrigin(double x, double y, double screenshotWidth, double screenshotHeight,
                               const Aperture &aperture) const;
    // After a move: edges within threshold pixels of the window's edges are pulled onto them.
    SnappedPosition snappedPosition(double screenshotWidth, double screenshotHeight, const Aperture &aperture,
                                    double threshold) const;

    // During a corner drag, before resized(): the factor pulled onto a window edge within threshold.
    static SnappedFactor snapFactor(double factor, QPointF moved, QPointF anchor, const Aperture &aperture,
                                    double threshold);
    // The snapping helpers' step: the value nearest zero, if it is within the limit.
    static std::optional<double> nearest(const QList<double> &values, double within);

    friend bool operator==(const ScreenCrop &, const ScreenCrop &) = default;
};

// A crop moved to line up with the window's edges, and whether it moved.
struct ScreenCrop::SnappedPosition {
    ScreenCrop crop;
    bool snapped = false;
};

inline constexpr ScreenCrop ScreenCrop::fit{0, 0, 0};
inline constexpr ScreenCrop ScreenCrop::fill{1, 0, 0};
