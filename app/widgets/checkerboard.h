// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

class QPainter;

// The grey squares that show where the exported image will be transparent.
namespace Checkerboard {

inline constexpr double squareSize = 10;
inline constexpr double lightGrey = 0.95;
inline constexpr double darkGrey = 0.82;

// Fills bounds with 10-pixel squares, the darker ones where row and column add up to an even
// number; squares at the right and bottom edges are cut off.
void paint(QPainter &painter, const QRectF &bounds);

} // namespace Checkerboard
