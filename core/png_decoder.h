// SPDX-License-Identifier: MIT
#pragma once

#include "arriving_rows.h"
#include "png_chunks.h"

#include <QByteArrayView>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <optional>

// A fast path for the PNGs screenshots and bezels are: 8-bit grey, grey with alpha, RGB or RGBA
// without interlacing, the image data inflated by libdeflate in one call (or by ISA-L piece by
// piece, for a picture used while it decodes) and unfiltered row by row into the image. What it
// gives is what Qt's reader gives for the same file: the same format, pixels, colour space,
// resolution and offset.
namespace PngDecoder {

// The decoded picture of a file whose chunks were walked into layout; nothing when the file is of
// another kind or does not decode cleanly, and then Qt's reader is the judge of it.
std::optional<QImage> decode(QByteArrayView png, const PngChunks::Layout &layout);
// The same decode down to the picture's alpha alone, as 8-bit alpha (opaque where the file has
// none), for work that reads nothing else: the rows are unfiltered, but no pixel is stored.
std::optional<QImage> decodeAlpha(QByteArrayView png, const PngChunks::Layout &layout);

// The same decode for a picture that is used while it decodes, in two steps: start() makes the
// picture, with what the chunks describe, once every check that needs no inflating has passed;
// decodeRows() then inflates the image data piece by piece on a second thread while it unfilters
// and stores the rows inflated so far, and announces them to arriving as it stores them. It
// inflates with ISA-L, whose inflate streams and is also the faster one on photographic data
// (libdeflate's is on flat pictures, which inflate in a few milliseconds).
class Progressive {
public:
    // Nothing when the file is of another kind or fails those checks.
    static std::optional<Progressive> start(QByteArrayView png, const PngChunks::Layout &layout);

    const QImage &image() const { return image_; }
    // False when the data does not decode cleanly; the rows announced by then are final, but the
    // picture is not the file's, which is Qt's reader's to judge. The last row is announced only
    // with the end of the data checked.
    bool decodeRows(ArrivingRows &arriving);

private:
    Progressive() = default;

    QImage image_;
    uchar *bits_ = nullptr; // image_'s, written before a row is announced; the inflated rows lie in it
    QByteArrayView stream_;
    std::unique_ptr<uchar, void (*)(void *)> joined_{nullptr, std::free};
    PngChunks::Header header_;
};

// Does once, ahead, what the first decode of a file with colour chunks waits for: Qt's reader
// looking up its format plugins. For a thread with nothing else to do while another decodes.
void prepare();

} // namespace PngDecoder
