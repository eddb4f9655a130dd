// SPDX-License-Identifier: MIT
#include "widgets/checkerboard.h"

#include <QColor>
#include <QPainter>

namespace Checkerboard {

// Fills the area with the light grey, then lays the dark squares over it row by row, leaving the
// painter's state as it was.
void paint(QPainter &painter, const QRectF &bounds) {
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.translate(bounds.topLeft());
    const double width = bounds.width();
    const double height = bounds.height();
    painter.fillRect(QRectF(0, 0, width, height), QColor::fromRgbF(lightGrey, lightGrey, lightGrey));
    const QColor dark = QColor::fromRgbF(darkGrey, darkGrey, darkGrey);
    int row = 0;
    // Even rows start at 0, odd ones at 10: a row 0 that is 25 wide has dark squares at 0 and 20.
    for (double y = 0; y < height; y += squareSize, ++row)
        for (double x = row % 2 == 0 ? 0 : squareSize; x < width; x += 2 * squareSize)
            painter.fillRect(QRectF(x, y, squareSize, squareSize), dark);
    painter.restore();
}

} // namespace Checkerboard
