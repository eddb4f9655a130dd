// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// The chunk structure of a PNG file, checked as the file arrives: every length is weighed against
// fixed bounds and against the picture's stated size before anything is read or allocated for it,
// so that no file can make a decoder take more memory or time than a real picture of its size.
namespace PngChunks {

// Chunks other than the image data hold at most maxChunkBytes each; all of them together, frames
// and the inflated size of compressed text and profiles included, at most maxMetadataBytes.
inline constexpr qint64 maxChunkBytes = qint64(4) * 1024 * 1024;
inline constexpr qint64 maxMetadataBytes = qint64(16) * 1024 * 1024;

inline constexpr QByteArrayView signature("\x89PNG\r\n\x1a\n", 8);

// A chunk type as the big-endian number its four letters make.
constexpr quint32 chunkType(const char (&name)[5]) {
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8 |
           quint32(quint8(name[3]));
}
// The integers of a PNG file are big-endian.
quint32 bigEndian32(const char *bytes);
// Samples a pixel holds in a colour type (0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA).
int samplesPerPixel(quint8 colorType);

// The row filters, by the type byte that begins each filtered row.
enum class Filter : quint8 { none, sub, up, average, paeth };

// The fields of the IHDR chunk.
struct Header {
    quint32 width = 0;
    quint32 height = 0;
    quint8 bitDepth = 0;
    quint8 colorType = 0;
    quint8 compression = 0;
    quint8 filter = 0;
    quint8 interlace = 0;
};

struct Layout {
    Header header;
    // Offset of the first IDAT chunk, the number of runs of consecutive IDAT chunks and their
    // payload in all.
    qint64 imageDataOffset = 0;
    int imageDataRuns = 0;
    qint64 imageDataBytes = 0;
    // No PLTE, tRNS or unknown critical chunk.
    bool plain = true;
    // The iCCP, sRGB, gAMA, cHRM, pHYs and oFFs chunks before the image data, as stored: what
    // describes the picture rather than its pixels.
    QByteArray description;
    // Offset of the IEND chunk.
    qint64 endOffset = 0;
};

// Follows the chunks of a PNG file whose bytes arrive in order. A picture whose stated size
// needs more than maxDecodedBytes at 4 bytes a pixel is refused at its header.
class Walk {
public:
    enum class State { reading, complete, refused };

    explicit Walk(qint64 maxDecodedBytes) : maxDecodedBytes_(maxDecodedBytes) {}

    // bytes is the file from its first byte as far as it has arrived, at least as much as at the
    // previous call; atEnd says that no more will come.
    State advance(QByteArrayView bytes, bool atEnd);
    const Layout &layout() const { return layout_; }

private:
    State inspect(QByteArrayView chunk, quint32 type);
    State readHeader(QByteArrayView data);

    qint64 maxDecodedBytes_;
    State state_ = State::reading;
    qint64 offset_ = 0;
    qint64 metadataBytes_ = 0;
    qint64 imageDataFrames_ = 0;
    qint64 imageDataBound_ = 0;
    quint32 previousType_ = 0;
    Layout layout_;
};

} // namespace PngChunks
