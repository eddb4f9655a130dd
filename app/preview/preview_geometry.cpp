// SPDX-License-Identifier: MIT
#include "preview/preview_geometry.h"

#include <algorithm>

namespace PreviewGeometry {

// Turns sizes and pointer movements into rectangles, scales and crops, using only the arguments
// and no stored state. pictureRect fits the preview into the area, displayedImage derives from
// that where the bezel lies, and inArea uses the resulting placement to map bezel pixels to view
// points. movedCrop and resizeFactor go the other way, dividing a drag in view points by the
// placement's scale, which must therefore not be zero.
QPointF unit(Corner corner) {
    switch (corner) {
    case Corner::topLeading:
        return {0, 0};
    case Corner::topTrailing:
        return {1, 0};
    case Corner::bottomLeading:
        return {0, 1};
    case Corner::bottomTrailing:
        break;
    }
    return {1, 1};
}

QPointF opposite(Corner corner) {
    const QPointF position = unit(corner);
    return {1 - position.x(), 1 - position.y()};
}

QRectF pictureRect(QSizeF area, QSize preview) {
    if (preview.width() <= 0 || preview.height() <= 0)
        return {};
    // The width that fills the area's height, capped at the area's width: a 200×400 preview in a
    // 300×300 area gets 150×300, starting at x 75.
    const double width = std::min(preview.width() * area.height() / preview.height(), area.width());
    const double height = preview.height() * width / preview.width();
    return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
}

Placement displayedImage(QSizeF area, QSize preview, const Bezel &bezel,
                         const std::optional<PixelSize> &canvas) {
    const QRectF picture = pictureRect(area, preview);
    const double iw = double(bezel.imageWidth);
    const double ih = double(bezel.imageHeight);
    if (canvas && canvas->width > 0 && canvas->height > 0) {
        const double cw = double(canvas->width);
        const double ch = double(canvas->height);
        const double bezelScale = std::min(ch / ih, cw / iw);
        const double k = picture.width() / cw;
        // For a 500×800 bezel on a 1000×2000 canvas shown 500 wide, bezelScale is 2 and k 0.5: the
        // bezel starts 100 points down, at scale 1.
        return {{picture.x() + (cw - iw * bezelScale) / 2 * k, picture.y() + (ch - ih * bezelScale) / 2 * k},
                k * bezelScale};
    }
    return {picture.topLeft(), iw > 0 ? picture.width() / iw : 0};
}

QRectF inArea(const Placement &placement, const QRectF &bezelRect) {
    const double k = placement.scale;
    return {placement.origin.x() + bezelRect.x() * k, placement.origin.y() + bezelRect.y() * k,
            bezelRect.width() * k, bezelRect.height() * k};
}

ScreenCrop movedCrop(const ScreenCrop &start, QPointF translation, double scale, const Aperture &aperture) {
    return {start.zoom, start.offsetX + translation.x() / scale / aperture.width,
            start.offsetY + translation.y() / scale / aperture.height};
}

std::optional<double> resizeFactor(QPointF moved, QPointF anchor, QPointF translation, double scale) {
    const QPointF d = moved - anchor;
    const double length = d.x() * d.x() + d.y() * d.y();
    if (length <= 0)
        return std::nullopt;
    const QPointF t = translation / scale;
    // With d (30, 40), a drag t of (30, 40) gives 2, while (40, -30), across the diagonal, gives
    // 1.
    return ((t.x() + d.x()) * d.x() + (t.y() + d.y()) * d.y()) / length;
}

} // namespace PreviewGeometry
