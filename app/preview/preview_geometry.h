// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "pixel_size.h"
#include "screen_crop.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <array>
#include <optional>

// Where the preview picture, the bezel and the screenshot lie in the preview area (view points,
// top-left origin), and the crops that dragging there proposes.
namespace PreviewGeometry {

// The four corners of the screenshot's rectangle, in the order their handles are built.
enum class Corner { topLeading, topTrailing, bottomLeading, bottomTrailing };
inline constexpr std::array<Corner, 4> corners{Corner::topLeading, Corner::topTrailing, Corner::bottomLeading,
                                               Corner::bottomTrailing};
// The corner's position in the unit square, and that of the corner diagonally opposite.
QPointF unit(Corner corner);
QPointF opposite(Corner corner);

// Where bezel pixel (0, 0) lies in the area, and view points per bezel pixel.
struct Placement {
    QPointF origin;
    double scale = 0;
};

inline constexpr double snapDistance = 8;   // view points
inline constexpr double moveThreshold = 10; // view points before a move drag starts
inline constexpr double areaInset = 24;     // view points from the pane's edges to the preview area
inline constexpr double keyStep = 1;        // bezel pixels an arrow key moves the screenshot
inline constexpr double largeKeyStep = 10;  // the same with Shift
inline constexpr double keyZoomStep = 1.01; // the factor + enlarges the screenshot by (− divides)

// The preview scaled to fit inside the area, centred.
QRectF pictureRect(QSizeF area, QSize preview);
// canvas is the App Store canvas the preview shows the bezel centred on, if any.
Placement displayedImage(QSizeF area, QSize preview, const Bezel &bezel,
                         const std::optional<PixelSize> &canvas);
// A rectangle in bezel pixels placed in the area.
QRectF inArea(const Placement &placement, const QRectF &bezelRect);

// The crop after moving the screenshot by translation view points from where start put it.
ScreenCrop movedCrop(const ScreenCrop &start, QPointF translation, double scale, const Aperture &aperture);
// The factor that takes the dragged corner moved (with the fixed corner anchor, both in bezel
// pixels) to the pointer's projection on the rectangle's diagonal; nothing for an empty rectangle.
std::optional<double> resizeFactor(QPointF moved, QPointF anchor, QPointF translation, double scale);

} // namespace PreviewGeometry
