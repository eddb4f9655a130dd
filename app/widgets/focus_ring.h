// SPDX-License-Identifier: MIT
#pragma once

#include <QPalette>
#include <QRectF>

class QPainter;

// The ring that marks the keyboard focus on the window's own controls, drawn inside their bounds
// in the accent colour, the way the desktop style marks its buttons and fields.
namespace FocusRing {

// Strokes the ring inset inside bounds, its corners rounded by radius.
void paint(QPainter &painter, const QRectF &bounds, double radius, const QPalette &palette);

} // namespace FocusRing
