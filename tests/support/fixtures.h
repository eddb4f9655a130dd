// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Small images drawn in code for the tests.
namespace Fixtures {

// An opaque frame of the given colour filling the whole image, with a transparent screen window
// whose corners are rounded by the given radii (top-left, top-right, bottom-right, bottom-left).
QImage frame(QSize size, QRect screen, double topLeft = 0, double topRight = 0, double bottomRight = 0,
             double bottomLeft = 0, QColor color = QColor(30, 30, 30));

// One colour everywhere.
QImage filled(QSize size, QColor color, QImage::Format format = QImage::Format_ARGB32);

// Horizontal bands of the given colours, equally tall, top to bottom.
QImage bands(QSize size, const QList<QColor> &colors);

// Writes image as PNG (or by suffix) at path and returns path; fails the test when writing fails.
QString save(const QImage &image, const QString &path);

// The colour at (x, y) as straight ARGB.
QColor pixel(const QImage &image, int x, int y);

// True when every channel differs by at most tolerance.
bool near(QColor a, QColor b, int tolerance = 2);

} // namespace Fixtures
