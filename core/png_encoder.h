// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <functional>

// A PNG encoder for large images: rows are filtered and deflated in bands on all cores, the
// bands joined into one zlib stream, so big compositions are written in a fraction of the time
// a single-threaded encoder takes at the same compression.
namespace PngEncoder {

// The complete PNG file: 8 bits per channel, RGBA when the image has an alpha channel and RGB
// otherwise, tagged sRGB (or with its ICC profile when it is in another colour space).
// Empty when the image is null or memory runs out.
QByteArray encode(const QImage &image);

// Paints rows [first, last) of the picture being encoded and no other row; may throw.
using RowPainter = std::function<void(int first, int last)>;

// The same file for a picture painted while it is encoded: each band of rows of surface is painted
// by paintRows on the thread that goes on to encode it, so painting and encoding share the cores
// and no thread waits for the whole picture. An exception thrown by paintRows is rethrown here
// once every thread has stopped, the topmost band's first.
QByteArray encode(const QImage &surface, const RowPainter &paintRows);

// Receives the file's bytes in order, one call at a time but on any of the encoder's threads;
// must not throw.
using ByteSink = std::function<void(QByteArrayView bytes)>;

// The same file handed to write as it is made: each band's data as soon as it and the bands above
// it are encoded, so that writing overlaps encoding. False when encoding fails (nothing more is
// written from the failing band on); what paintRows throws is rethrown as above.
bool encode(const QImage &surface, const RowPainter &paintRows, const ByteSink &write);

} // namespace PngEncoder
