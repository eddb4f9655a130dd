// SPDX-License-Identifier: MIT
#include "widgets/focus_ring.h"

#include "widgets/window_style.h"

#include <QPainter>

namespace FocusRing {

void paint(QPainter &painter, const QRectF &bounds, double radius, const QPalette &palette) {
    constexpr double lineWidth = 2;
    // A gap of one point off the edge keeps the ring apart from a border drawn there.
    constexpr double inset = 1 + lineWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WindowStyle::accent(palette), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset / 2),
                            std::max(0.0, radius - inset / 2));
    painter.restore();
}

} // namespace FocusRing
