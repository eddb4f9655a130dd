// SPDX-License-Identifier: MIT
#pragma once

#include "png_chunks.h"

#include <QByteArrayView>
#include <QImage>
#include <optional>

// A fast path for the PNGs screenshots and bezels are: 8-bit grey, grey with alpha, RGB or RGBA
// without interlacing, the image data inflated by libdeflate in one call and unfiltered row by
// row into the image. What it gives is what Qt's reader gives for the same file: the same format,
// pixels, colour space, resolution and offset.
namespace PngDecoder {

// The decoded picture of a file whose chunks were walked into layout; nothing when the file is of
// another kind or does not decode cleanly, and then Qt's reader is the judge of it.
std::optional<QImage> decode(QByteArrayView png, const PngChunks::Layout &layout);

// Does once, ahead, what the first decode of a file with colour chunks waits for: Qt's reader
// looking up its format plugins. For a thread with nothing else to do while another decodes.
void prepare();

} // namespace PngDecoder
