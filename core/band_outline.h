// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QTransform>

// A picture painted in bands clips every band to the window's outline, and Qt's rasteriser covers
// all the rows an outline spans, whichever rows the band keeps: each band paid for the whole
// window. This gives each band the part of the outline that covers its own rows alike.
namespace BandOutline {

// The part of outline that reaches the device rows [first, last) under toDevice: its lines and
// curves that reach them, vertical lines cut a row beyond them, joined by lines outside them. The
// rasteriser covers a row from the edges that cross it alone and flattens each curve by itself,
// so those rows are covered exactly as by the whole outline. Under any transform but scaling and
// moving, the whole outline.
QPainterPath forRows(const QPainterPath &outline, const QTransform &toDevice, int first, int last);

} // namespace BandOutline
