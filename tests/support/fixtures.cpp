// SPDX-License-Identifier: MIT
#include "fixtures.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace Fixtures {

// Draws and compares the small images that tests use. A frame starts as a solid image and has its
// screen window cleared to full transparency, each corner rounded by its own radius; the other
// helpers make plain or striped images, save them, and read or compare single pixels.
QImage frame(QSize size, QRect screen, double topLeft, double topRight, double bottomRight, double bottomLeft,
             QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    // Clear the window pixel by pixel so the corner shape is exact (no anti-aliasing).
    const auto inside = [&](int x, int y) {
        // A pixel is judged by its centre, which makes the corners symmetrical.
        const double px = x + 0.5, py = y + 0.5;
        // QRect::right() is left plus width minus 1, so the true edges are worked out from the
        // size.
        const double l = screen.left(), t = screen.top(), r = screen.left() + screen.width(),
                     b = screen.top() + screen.height();
        if (px < l || px > r || py < t || py > b)
            return false;
        const auto outsideCorner = [&](double cx, double cy, double radius, bool left, bool top) {
            if (radius <= 0)
                return false;
            const bool inCornerBox = (left ? px < cx : px > cx) && (top ? py < cy : py > cy);
            // With radius 10 at a corner at 0,0, pixel 0,0 lies about 13.4 from the centre 10,10
            // and keeps the frame's colour.
            return inCornerBox && std::hypot(px - cx, py - cy) > radius;
        };
        return !(outsideCorner(l + topLeft, t + topLeft, topLeft, true, true) ||
                 outsideCorner(r - topRight, t + topRight, topRight, false, true) ||
                 outsideCorner(r - bottomRight, b - bottomRight, bottomRight, false, false) ||
                 outsideCorner(l + bottomLeft, b - bottomLeft, bottomLeft, true, false));
    };
    for (int y = screen.top(); y < screen.top() + screen.height(); ++y)
        for (int x = screen.left(); x < screen.left() + screen.width(); ++x)
            if (inside(x, y))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

QImage filled(QSize size, QColor color, QImage::Format format) {
    QImage image(size, format);
    image.fill(color);
    return image;
}

QImage bands(QSize size, const QList<QColor> &colors) {
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing makes each band start where the last one ended: height 10 in
        // 3 bands gives 0 to 3, 3 to 6 and 6 to 10.
        const int top = size.height() * i / n;
        const int bottom = size.height() * (i + 1) / n;
        painter.fillRect(QRect(0, top, size.width(), bottom - top), colors.at(i));
    }
    return image;
}

QString save(const QImage &image, const QString &path) {
    // A failed write marks the test as failed but does not stop it; the path is returned either
    // way.
    EXPECT_TRUE(image.save(path)) << "could not write fixture " << path.toStdString();
    return path;
}

QColor pixel(const QImage &image, int x, int y) {
    return QColor::fromRgba(image.pixel(x, y));
}

bool near(QColor a, QColor b, int tolerance) {
    // Each channel, alpha included, may differ by up to the tolerance itself.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace Fixtures
