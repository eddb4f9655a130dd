// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// A PNG encoder for large images: rows are filtered and deflated in bands on all cores, the
// bands joined into one zlib stream, so big compositions are written in a fraction of the time
// a single-threaded encoder takes at the same compression.
namespace PngEncoder {

// The complete PNG file: 8 bits per channel, RGBA when the image has an alpha channel and RGB
// otherwise, tagged sRGB (or with its ICC profile when it is in another colour space).
// Empty when the image is null or memory runs out.
QByteArray encode(const QImage &image);

} // namespace PngEncoder
