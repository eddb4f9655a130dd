// SPDX-License-Identifier: MIT
#include "band_outline.h"

#include "bezel.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The device painted band by band, each band clipped to its rows and to its outline, black over
// transparent: how the composer clips the window.
QImage painted(QSize size, const QTransform &toDevice, int bandRows,
               const std::function<QPainterPath(int first, int last)> &outlineOf) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int first = 0; first < size.height(); first += bandRows) {
        const int last = std::min(first + bandRows, size.height());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(QRect(0, first, size.width(), last - first));
        painter.setWorldTransform(toDevice);
        painter.setClipPath(outlineOf(first, last), Qt::IntersectClip);
        painter.fillRect(QRectF(-1000, -1000, 4000, 4000), Qt::black);
    }
    return image;
}

QPainterPath ring() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(10.5, 12.25, 120, 130.5), 30, 41);
    path.addEllipse(QRectF(40.2, 50.7, 50, 61)); // the same turn: a second layer, not a hole
    path.moveTo(20, 150);
    path.lineTo(70.4, 131.3); // slanted edges
    path.lineTo(120, 155.5);
    path.closeSubpath();
    return path;
}

} // namespace

// Every row of every band is covered as by the whole outline, for outlines of lines and curves,
// corners on and between pixels, several subpaths, and transforms that scale and move.
TEST(BandOutline, BandsAreCoveredAsByTheWholeOutline) {
    const QSize size(260, 340);
    const struct {
        const char *what;
        QPainterPath outline;
    } outlines[] = {
        {"window with corners of their own",
         Aperture{20.3, 31.7, 150.6, 201.2, 0, CornerRadii{60, 12.5, 0, 40.25}}.clipPath()},
        {"round window on whole pixels", Aperture{10, 20, 120, 160, 50, std::nullopt}.clipPath()},
        {"square window", Aperture{7.5, 9.5, 100, 100, 0, std::nullopt}.clipPath()},
        {"curves, slants and several subpaths", ring()},
    };
    const struct {
        const char *what;
        QTransform toDevice;
    } transforms[] = {
        {"as it is", QTransform()},
        {"reduced", QTransform::fromScale(0.77, 0.61)},
        {"moved and enlarged", QTransform::fromTranslate(13.37, -7.25).scale(1.5, 1.9)},
    };
    for (const auto &o : outlines) {
        SCOPED_TRACE(o.what);
        for (const auto &t : transforms) {
            SCOPED_TRACE(t.what);
            for (const int rows : {1, 3, 17, 340}) {
                SCOPED_TRACE(testing::Message() << "bands of " << rows << " rows");
                const QImage whole = painted(size, t.toDevice, rows, [&](int, int) { return o.outline; });
                const QImage parts = painted(size, t.toDevice, rows, [&](int first, int last) {
                    return BandOutline::forRows(o.outline, t.toDevice, first, last);
                });
                EXPECT_EQ(parts, whole);
            }
        }
    }
}

TEST(BandOutline, KeepsTheWholeOutlineUnderOtherTransforms) {
    const QPainterPath outline = Aperture{10, 20, 120, 160, 50, std::nullopt}.clipPath();
    for (const QTransform &toDevice : {QTransform().rotate(30), QTransform::fromScale(1, -1)}) {
        const QPainterPath kept = BandOutline::forRows(outline, toDevice, 50, 51);
        ASSERT_EQ(kept.elementCount(), outline.elementCount());
        for (int i = 0; i < kept.elementCount(); ++i)
            EXPECT_EQ(QPointF(kept.elementAt(i)), QPointF(outline.elementAt(i)));
    }
}
