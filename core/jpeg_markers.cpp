// SPDX-License-Identifier: MIT
#include "jpeg_markers.h"

#include <cstring>

namespace JpegMarkers {

namespace {

// Steps through a JPEG's markers as its bytes arrive, without decoding. advance() is called
// repeatedly with a growing buffer and resumes at offset_; each complete segment goes to
// segment(), which takes the picture size from the first frame header, sets bound_ from it and
// turns inScan_ on at a start of scan. Complete and refused are final.
constexpr uchar startOfImage = 0xd8, endOfImage = 0xd9, startOfScan = 0xda;

// 0xc4, 0xc8 and 0xcc lie within the range but are Huffman tables, a reserved code and arithmetic
// conditioning.
bool isFrameHeader(uchar marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers without a length: restart markers, start of image and the temporary marker.
bool standsAlone(uchar marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= startOfImage);
}

} // namespace

Walk::State Walk::advance(QByteArrayView bytes, bool atEnd) {
    // Running out of bytes means waiting while more may come, and refusal at the end of the file
    // or past bound_.
    const auto waitOrRefuse = [&] {
        return state_ = atEnd || offset_ > bound_ ? State::refused : State::reading;
    };
    if (state_ != State::reading)
        return state_;
    const auto *b = reinterpret_cast<const uchar *>(bytes.data());
    const qint64 size = bytes.size();
    if (offset_ == 0) {
        if (size < 2)
            return waitOrRefuse();
        if (b[0] != 0xff || b[1] != startOfImage)
            return state_ = State::refused;
        offset_ = 2;
    }
    for (;;) {
        if (offset_ > bound_)
            return state_ = State::refused;
        if (inScan_) {
            // Entropy-coded data runs to the first marker that is neither a stuffed zero nor a
            // restart marker.
            const void *found = std::memchr(b + offset_, 0xff, size_t(size - offset_));
            if (!found) {
                offset_ = size;
                return waitOrRefuse();
            }
            const qint64 at = static_cast<const uchar *>(found) - b;
            // A 0xff in the last byte is kept for the next call, since its meaning depends on the
            // byte after it.
            if (at + 1 >= size) {
                offset_ = at;
                return waitOrRefuse();
            }
            const uchar next = b[at + 1];
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7) || next == 0xff) {
                offset_ = next == 0xff ? at + 1 : at + 2;
                continue;
            }
            inScan_ = false;
            offset_ = at;
        }
        if (size - offset_ < 2)
            return waitOrRefuse();
        // Anything but a marker here is data libjpeg would have to skip.
        if (b[offset_] != 0xff)
            return state_ = State::refused;
        qint64 at = offset_ + 1;
        while (at < size && b[at] == 0xff)
            ++at;
        if (at >= size)
            return waitOrRefuse();
        const uchar marker = b[at];
        if (marker == endOfImage)
            return state_ = State::complete;
        if (marker == 0x00)
            return state_ = State::refused;
        if (standsAlone(marker)) {
            offset_ = at + 1;
            continue;
        }
        if (size - at < 3)
            return waitOrRefuse();
        // The length counts its own two bytes: for ff e0 00 10 at offset 2, at is 3, length 16,
        // the data 14 bytes and the next marker at 20.
        const qint64 length = qint64(b[at + 1]) << 8 | b[at + 2];
        if (length < 2)
            return state_ = State::refused;
        // offset_ stays on the marker until the segment is whole, so segment() gets it once and no
        // scan is counted twice.
        if (size - at - 1 < length)
            return waitOrRefuse();
        if (segment(bytes.sliced(at + 3, length - 2), marker) == State::refused)
            return state_ = State::refused;
        offset_ = at + 1 + length;
    }
}

Walk::State Walk::segment(QByteArrayView data, quint8 marker) {
    const auto *d = reinterpret_cast<const uchar *>(data.data());
    if (isFrameHeader(marker) && frame_.components == 0) {
        if (data.size() < 6)
            return State::refused;
        frame_.height = d[1] << 8 | d[2];
        frame_.width = d[3] << 8 | d[4];
        frame_.components = d[5];
        // Two 16-bit sides can overflow an int: 65535 x 65535 is 4294836225.
        const qint64 pixels = qint64(frame_.width) * frame_.height;
        if (pixels == 0 || pixels > maxDecodedBytes_ / 4 ||
            (frame_.components != 1 && frame_.components != 3 && frame_.components != 4))
            return State::refused;
        // For 1000 x 1000 pixels of 3 components the bound becomes 16777216 + 12000000 = 28777216
        // bytes.
        bound_ = maxHeaderBytes + 4 * pixels * frame_.components;
    }
    if (marker == startOfScan) {
        if (++scans_ > maxScans)
            return State::refused;
        inScan_ = true;
    }
    return State::reading;
}

} // namespace JpegMarkers
