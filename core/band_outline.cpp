// SPDX-License-Identifier: MIT
#include "band_outline.h"

#include <algorithm>
#include <initializer_list>

namespace BandOutline {

namespace {

// Exactly the same point: Qt's comparison of points allows for rounding, but a curve flattened
// from a start a rounding off is flattened into other lines.
bool same(QPointF a, QPointF b) {
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

QPainterPath forRows(const QPainterPath &outline, const QTransform &toDevice, int first, int last) {
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() <= 0)
        return outline;
    const double top = (first - 1 - toDevice.dy()) / toDevice.m22();
    const double bottom = (last + 1 - toDevice.dy()) / toDevice.m22();
    const auto reaches = [&](std::initializer_list<double> ys) {
        return std::max(ys) >= top && std::min(ys) <= bottom;
    };
    QPainterPath rows;
    rows.setFillRule(outline.fillRule());
    QPointF start, current;
    bool open = false; // whether a subpath of rows is under way
    // Continues rows from point, joining it to where rows stand by a line outside the rows: the
    // edges left out between there and here lie wholly above or wholly below them.
    const auto from = [&](QPointF point) {
        if (!open)
            rows.moveTo(point);
        else if (!same(rows.currentPosition(), point))
            rows.lineTo(point);
        open = true;
    };
    const auto lineTo = [&](QPointF end) {
        if (reaches({current.y(), end.y()})) {
            const bool vertical = current.x() == end.x();
            from(vertical ? QPointF(current.x(), std::clamp(current.y(), top, bottom)) : current);
            rows.lineTo(vertical ? QPointF(end.x(), std::clamp(end.y(), top, bottom)) : end);
        }
        current = end;
    };
    const auto closeSubpath = [&] {
        if (!same(current, start))
            lineTo(start);
        if (open)
            rows.closeSubpath();
        open = false;
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo()) {
            closeSubpath();
            start = current = e;
        } else if (e.isLineTo()) {
            lineTo(e);
        } else { // a cubic: this element and the two after it
            const QPointF c1 = e, c2 = outline.elementAt(i + 1), end = outline.elementAt(i + 2);
            i += 2;
            if (reaches({current.y(), c1.y(), c2.y(), end.y()})) {
                from(current);
                rows.cubicTo(c1, c2, end);
            }
            current = end;
        }
    }
    closeSubpath();
    return rows;
}

} // namespace BandOutline
