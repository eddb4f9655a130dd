// SPDX-License-Identifier: MIT
#include "png_decoder.h"

#include "huge_pages.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace PngDecoder {

namespace {

using PngChunks::bigEndian32;
using PngChunks::chunkType;
using PngChunks::Filter;
using enum PngChunks::Filter;

// libpng's limit on either side; Qt's reader refuses larger pictures.
constexpr quint32 maxSide = 1000000;

bool covers(const PngChunks::Layout &layout) {
    const PngChunks::Header &header = layout.header;
    return layout.plain && layout.imageDataRuns == 1 && header.bitDepth == 8 && header.colorType != 3 &&
           header.compression == 0 && header.filter == 0 && header.interlace == 0 &&
           header.width <= maxSide && header.height <= maxSide;
}

// The chunk at offset is whole and its CRC matches; libpng refuses a critical chunk that fails.
bool checksumMatches(QByteArrayView png, qint64 offset) {
    const qint64 length = bigEndian32(png.data() + offset);
    if (png.size() < offset + 12 + length)
        return false;
    return libdeflate_crc32(0, png.data() + offset + 4, size_t(length + 4)) ==
           bigEndian32(png.data() + offset + 8 + length);
}

using Buffer = std::unique_ptr<uchar, void (*)(void *)>;

// The payload of the run of IDAT chunks, joined into joined when it spans several; nothing when a
// checksum fails or memory runs out.
std::optional<QByteArrayView> imageData(QByteArrayView png, const PngChunks::Layout &layout, Buffer &joined) {
    qint64 offset = layout.imageDataOffset;
    const qint64 firstLength = bigEndian32(png.data() + offset);
    const bool single = firstLength == layout.imageDataBytes;
    if (!single) {
        joined.reset(static_cast<uchar *>(HugePages::allocate(layout.imageDataBytes)));
        if (!joined)
            return std::nullopt;
    }
    qint64 filled = 0;
    while (offset + 8 <= png.size() && bigEndian32(png.data() + offset + 4) == chunkType("IDAT")) {
        if (!checksumMatches(png, offset))
            return std::nullopt;
        const qint64 length = bigEndian32(png.data() + offset);
        if (filled + length > layout.imageDataBytes)
            return std::nullopt; // not the run the walk measured
        if (!single)
            std::memcpy(joined.get() + filled, png.data() + offset + 8, size_t(length));
        filled += length;
        offset += 12 + length;
    }
    if (single)
        return png.sliced(layout.imageDataOffset + 8, firstLength);
    return QByteArrayView(joined.get(), filled);
}

// Of a (left), b (above) and c (upper left), the one nearest to a + b - c, ties going to a, then b.
// This form agrees with the three distances of the PNG definition on all 2^24 inputs and puts
// fewer steps on the chain from one pixel's result to the next.
int paethPredictor(int a, int b, int c) {
    const int low = std::min(a, b), high = std::max(a, b);
    const int threshold = 3 * c - a - b;
    return threshold <= low ? high : threshold >= high ? low : c;
}

// What the processor offers beyond the x86-64 baseline, asked once.
struct Extensions {
    bool ssse3, sse41;
};

const Extensions &extensions() {
    static const Extensions has{__builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("sse4.1") != 0};
    return has;
}

// A Sub, Average or Paeth row of three- or four-byte pixels, a pixel at a time in 16-bit lanes. The
// scalar forms' chains of byte loads and stores, and the Paeth predictor's branches, which
// mispredict on noisy pictures, make them two to six times slower. Each pixel is read and written
// as four bytes (a three-byte pixel's fourth is the next one's first, written again after), so the
// last pixel of a three-byte row is left to the caller. Gives the offset of the first byte it left.
template <int bpp, Filter filter>
[[gnu::target("sse4.1")]] qsizetype fromLeftInLanes(const uchar *in, uchar *out, const uchar *above,
                                                    qsizetype length) {
    const __m128i zero = _mm_setzero_si128();
    const auto widened = [&](const uchar *bytes) {
        int pixel;
        std::memcpy(&pixel, bytes, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(pixel), zero);
    };
    __m128i left = zero, upLeft = zero;
    qsizetype i = 0;
    for (; i + 4 <= length; i += bpp) {
        const __m128i up = widened(above + i);
        __m128i predicted = left;
        if constexpr (filter == average) {
            predicted = _mm_srli_epi16(_mm_add_epi16(left, up), 1);
        } else if constexpr (filter == paeth) {
            // paethPredictor's steps; the threshold's part that needs no left is taken first.
            const __m128i threshold =
                _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(upLeft, _mm_add_epi16(upLeft, upLeft)), up), left);
            const __m128i low = _mm_min_epi16(left, up), high = _mm_max_epi16(left, up);
            const __m128i belowHigh = _mm_blendv_epi8(low, upLeft, _mm_cmpgt_epi16(high, threshold));
            predicted = _mm_blendv_epi8(high, belowHigh, _mm_cmpgt_epi16(threshold, low));
        }
        // Added as bytes, so each sum wraps and the lanes' high bytes stay zero.
        left = _mm_add_epi8(widened(in + i), predicted);
        const int pixel = _mm_cvtsi128_si32(_mm_packus_epi16(left, left));
        std::memcpy(out + i, &pixel, 4);
        upLeft = up;
    }
    return i;
}

// A Sub, Average or Paeth row from byte from (a pixel's first) on, a byte at a time. The bytes of
// the pixel to the left stay in locals, so the chain from pixel to pixel never waits on a store.
template <int bpp, Filter filter>
void fromLeft(const uchar *in, uchar *out, const uchar *above, qsizetype from, qsizetype length) {
    int left[bpp] = {}, upLeft[bpp] = {};
    if (from > 0) {
        for (int c = 0; c < bpp; ++c) {
            left[c] = out[from - bpp + c];
            upLeft[c] = above[from - bpp + c];
        }
    }
    for (qsizetype i = from; i < length; i += bpp) {
        for (int c = 0; c < bpp; ++c) {
            const int up = above[i + c];
            const int predicted = filter == sub       ? left[c]
                                  : filter == average ? (left[c] + up) >> 1
                                                      : paethPredictor(left[c], up, upLeft[c]);
            out[i + c] = uchar(left[c] = uchar(in[i + c] + predicted));
            upLeft[c] = up;
        }
    }
}

// The lanes where the processor has them, the rest of the row a byte at a time.
template <int bpp, Filter filter>
void fromLeftInRow(const uchar *in, uchar *out, const uchar *above, qsizetype length) {
    qsizetype done = 0;
    if constexpr (bpp >= 3)
        if (extensions().sse41)
            done = fromLeftInLanes<bpp, filter>(in, out, above, length);
    fromLeft<bpp, filter>(in, out, above, done, length);
}

// Reverses one row's filter from in into out; above is the row above, already unfiltered (zeros
// for the first row).
template <int bpp>
bool unfilter(uchar filter, const uchar *in, uchar *out, const uchar *above, qsizetype length) {
    switch (Filter(filter)) {
    case none:
        std::memcpy(out, in, size_t(length));
        return true;
    case sub:
        fromLeftInRow<bpp, sub>(in, out, above, length);
        return true;
    case up:
        for (qsizetype i = 0; i < length; ++i)
            out[i] = uchar(in[i] + above[i]);
        return true;
    case average:
        fromLeftInRow<bpp, average>(in, out, above, length);
        return true;
    case paeth:
        fromLeftInRow<bpp, paeth>(in, out, above, length);
        return true;
    default:
        return false;
    }
}

bool unfilter(uchar filter, const uchar *in, uchar *out, const uchar *up, qsizetype length, int bpp) {
    switch (bpp) {
    case 1:
        return unfilter<1>(filter, in, out, up, length);
    case 2:
        return unfilter<2>(filter, in, out, up, length);
    case 3:
        return unfilter<3>(filter, in, out, up, length);
    default:
        return unfilter<4>(filter, in, out, up, length);
    }
}

// Pixels [x, width) of a row, one at a time.
[[gnu::always_inline]] inline void rgbPixels(const uchar *row, QRgb *pixels, quint32 x, quint32 width) {
    // Four bytes read big-endian are red, green, blue and the next pixel's red.
    for (row += 3 * x; x < width; ++x, row += 3) {
        quint32 bytes;
        std::memcpy(&bytes, row, 4);
        pixels[x] = 0xff000000u | qFromBigEndian(bytes) >> 8;
    }
}

[[gnu::always_inline]] inline void rgbaPixels(const uchar *row, QRgb *pixels, quint32 x, quint32 width) {
    for (row += 4 * x; x < width; ++x, row += 4)
        pixels[x] = qRgba(row[0], row[1], row[2], row[3]);
}

using Bytes16 = uchar __attribute__((vector_size(16)));

// Stores four pixels at a time, shuffled from the sixteen bytes where they begin, while at least
// lastPixels more follow them in the row; the first pixel left to store.
template <int bytesPerPixel, typename Shuffle>
[[gnu::always_inline]] inline quint32 shuffledPixels(const uchar *row, QRgb *pixels, quint32 width,
                                                     quint32 lastPixels, Shuffle shuffle) {
    quint32 x = 0;
    for (; x + 4 + lastPixels <= width; x += 4, row += 4 * bytesPerPixel) {
        Bytes16 bytes;
        std::memcpy(&bytes, row, sizeof bytes);
        const Bytes16 stored = shuffle(bytes);
        std::memcpy(pixels + x, &stored, sizeof stored);
    }
    return x;
}

// SSSE3's byte shuffle stores four pixels at once; without it a vector shuffle is three times
// slower than a pixel at a time. In memory a QRgb is blue, green, red, alpha.
[[gnu::target("ssse3")]] void rgbShuffled(const uchar *row, QRgb *pixels, quint32 width) {
    // Sixteen bytes read for the twelve of four pixels: row holds one byte beyond its last.
    const quint32 stored = shuffledPixels<3>(row, pixels, width, 1, [](Bytes16 rgb) {
        return __builtin_shufflevector(rgb, ~Bytes16{}, 2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16);
    });
    rgbPixels(row, pixels, stored, width);
}

[[gnu::target("ssse3")]] void rgbaShuffled(const uchar *row, QRgb *pixels, quint32 width) {
    const quint32 stored = shuffledPixels<4>(row, pixels, width, 0, [](Bytes16 rgba) {
        return __builtin_shufflevector(rgba, rgba, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    });
    rgbaPixels(row, pixels, stored, width);
}

// One unfiltered row in the layout of the image's format, padding included.
void toImageRow(const uchar *row, uchar *line, qsizetype lineBytes, quint32 width, quint8 colorType) {
    auto *pixels = reinterpret_cast<QRgb *>(line);
    switch (colorType) {
    case 0:
        std::memcpy(line, row, width);
        std::memset(line + width, 0, size_t(lineBytes - qsizetype(width)));
        break;
    case 2:
        extensions().ssse3 ? rgbShuffled(row, pixels, width) : rgbPixels(row, pixels, 0, width);
        break;
    case 4:
        for (quint32 x = 0; x < width; ++x, row += 2)
            pixels[x] = qRgba(row[0], row[0], row[0], row[1]);
        break;
    default:
        extensions().ssse3 ? rgbaShuffled(row, pixels, width) : rgbaPixels(row, pixels, 0, width);
        break;
    }
}

// The last byte of each pixel of a grey-and-alpha or RGBA row, sixteen pixels at a time: each
// lane shifted down to its alpha and the lanes packed to bytes (SSE2, in every x86-64), since a
// byte picked out of every second or fourth is a load and a store a pixel.
template <int bytesPerPixel> void alphaOf(const uchar *row, uchar *line, quint32 width) {
    const auto lanes = [&](quint32 x, int part) {
        const __m128i bytes = _mm_loadu_si128(
            reinterpret_cast<const __m128i *>(row + (x + 16 / bytesPerPixel * part) * bytesPerPixel));
        return bytesPerPixel == 4 ? _mm_srli_epi32(bytes, 24) : _mm_srli_epi16(bytes, 8);
    };
    quint32 x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i alpha = bytesPerPixel == 4 ? _mm_packus_epi16(_mm_packs_epi32(lanes(x, 0), lanes(x, 1)),
                                                                    _mm_packs_epi32(lanes(x, 2), lanes(x, 3)))
                                                 : _mm_packus_epi16(lanes(x, 0), lanes(x, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + x), alpha);
    }
    for (; x < width; ++x)
        line[x] = row[x * bytesPerPixel + bytesPerPixel - 1];
}

// One unfiltered row's alpha, a byte a pixel, padding included: opaque for the types without.
void toAlphaRow(const uchar *row, uchar *line, qsizetype lineBytes, quint32 width, quint8 colorType) {
    switch (colorType) {
    case 4:
        alphaOf<2>(row, line, width);
        break;
    case 6:
        alphaOf<4>(row, line, width);
        break;
    default:
        std::memset(line, 0xff, width);
        break;
    }
    std::memset(line + width, 0, size_t(lineBytes - qsizetype(width)));
}

// The formats Qt's reader gives these colour types.
QImage::Format formatOf(quint8 colorType) {
    switch (colorType) {
    case 0:
        return QImage::Format_Grayscale8;
    case 2:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_ARGB32;
    }
}

// What the rows become: the picture, or its alpha alone.
enum class Target { picture, alpha };

// The image's rows and the inflated rows share one buffer: the filtered rows lie at an offset
// far enough in that writing image row r never reaches filtered row r + 1, so the rows are
// unfiltered and stored in place and no second buffer of the picture's size is ever taken.
struct SharedLayout {
    qsizetype imageLine;    // bytes per image row
    qsizetype filteredLine; // bytes per filtered row, filter byte included
    qsizetype offset;       // where the filtered rows begin
    size_t size;            // the whole buffer
};

SharedLayout sharedLayout(const PngChunks::Header &header, Target target = Target::picture) {
    const qsizetype width = header.width, height = header.height;
    SharedLayout layout{};
    // Qt's rows of bytes (grey, alpha) are padded to four bytes.
    const qsizetype paddedBytes = (width + 3) & ~qsizetype(3);
    layout.imageLine = target == Target::alpha || header.colorType == 0 ? paddedBytes : width * 4;
    layout.filteredLine = width * PngChunks::samplesPerPixel(header.colorType) + 1;
    // Image row r ends at r * imageLine + imageLine, filtered row r + 1 begins at
    // offset + (r + 1) * filteredLine; the difference is linear in r, so its ends decide.
    const auto reach = [&](qsizetype r) {
        return r * layout.imageLine + layout.imageLine - (r + 1) * layout.filteredLine;
    };
    layout.offset = std::max({qsizetype(0), reach(0), reach(height - 1)});
    layout.size = size_t(std::max(height * layout.imageLine, layout.offset + height * layout.filteredLine));
    return layout;
}

void appendBigEndian32(QByteArray &bytes, quint32 value) {
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(b, 4);
}

void appendChunk(QByteArray &png, const char (&type)[5], QByteArrayView data) {
    appendBigEndian32(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data.data(), data.size());
    appendBigEndian32(png, libdeflate_crc32(0, png.constData() + start, size_t(png.size() - start)));
}

// What Qt's reader makes of the chunks that describe a picture, read from a one-pixel file of
// the same colour type that holds them: the colour space, resolution and offset come from Qt's
// own rules that way, down to which of several colour chunks wins and which are ignored.
QImage describedBy(const PngChunks::Header &header, const QByteArray &description) {
    QByteArray ihdr;
    appendBigEndian32(ihdr, 1);
    appendBigEndian32(ihdr, 1);
    ihdr.append(char(header.bitDepth)).append(char(header.colorType)).append(3, '\0');
    // The one row, filter byte and black pixel, in a stored deflate block.
    const QByteArray row(1 + PngChunks::samplesPerPixel(header.colorType), '\0');
    QByteArray stream("\x78\x01\x01", 3);
    stream.append(char(row.size())).append('\0').append(char(~row.size())).append('\xff').append(row);
    appendBigEndian32(stream, libdeflate_adler32(1, row.constData(), size_t(row.size())));

    QByteArray png(PngChunks::signature.data(), PngChunks::signature.size());
    appendChunk(png, "IHDR", ihdr);
    png.append(description);
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", {});
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false); // else every format plugin is loaded to be asked first
    return reader.read();
}

// Unfilters rows one after the other, each against the one before, and stores them in the image's
// layout: three small rows, zeros above the first, then the row above and the current one in turn.
class RowStore {
public:
    explicit RowStore(const PngChunks::Header &header, Target target = Target::picture)
        : header_(header), target_(target), bpp_(PngChunks::samplesPerPixel(header.colorType)),
          rowBytes_(qsizetype(header.width) * bpp_),
          // One byte beyond the last row for the four-byte reads of toImageRow().
          rows_(new (std::nothrow) uchar[size_t(rowBytes_) * 3 + 1]()), above_(rows_.get()),
          current_(rows_.get() + rowBytes_), spare_(rows_.get() + 2 * rowBytes_) {}

    bool ready() const { return bool(rows_); }

    // filtered is the row with its filter byte, line the image row of lineBytes it becomes.
    bool store(const uchar *filtered, uchar *line, qsizetype lineBytes) {
        if (!unfilter(filtered[0], filtered + 1, current_, above_, rowBytes_, bpp_))
            return false;
        (target_ == Target::alpha ? toAlphaRow : toImageRow)(current_, line, lineBytes, header_.width,
                                                             header_.colorType);
        above_ = current_;
        std::swap(current_, spare_);
        return true;
    }

private:
    const PngChunks::Header header_;
    const Target target_;
    const int bpp_;
    const qsizetype rowBytes_;
    const std::unique_ptr<uchar[]> rows_;
    uchar *above_, *current_, *spare_;
};

// The image data of a file the fast path covers, once every check that needs no inflating has
// passed: the chunks' checksums, as libpng checks them.
std::optional<QByteArrayView> checkedImageData(QByteArrayView png, const PngChunks::Layout &layout,
                                               Buffer &joined) {
    if (!covers(layout) || !checksumMatches(png, PngChunks::signature.size()))
        return std::nullopt;
    // Qt's reader takes an end chunk whose checksum is cut off, but not a wrong one.
    if (png.size() >= layout.endOffset + 12 && !checksumMatches(png, layout.endOffset))
        return std::nullopt;
    return imageData(png, layout, joined);
}

// The picture over bits, which it frees, with what the file's chunks describe; a null picture
// when either fails.
QImage pictureOver(uchar *bits, const PngChunks::Layout &layout, qsizetype imageLine,
                   Target target = Target::picture) {
    const PngChunks::Header &header = layout.header;
    QImage image(bits, int(header.width), int(header.height), imageLine,
                 target == Target::alpha ? QImage::Format_Alpha8 : formatOf(header.colorType), std::free,
                 bits);
    if (image.isNull()) {
        std::free(bits);
        return {};
    }
    if (!layout.description.isEmpty()) {
        const QImage described = describedBy(header, layout.description);
        if (described.isNull())
            return {};
        image.setColorSpace(described.colorSpace());
        image.setDotsPerMeterX(described.dotsPerMeterX());
        image.setDotsPerMeterY(described.dotsPerMeterY());
        image.setOffset(described.offset());
    }
    return image;
}

// Accepts what ISA-L's inflate reports on the way: anything but an error or a request for a
// preset dictionary, which PNG forbids.
bool inflating(int result) {
    return result >= 0 && result != ISAL_NEED_DICT;
}

// Whether the stream ends here, its checksum matching, without a byte more of output: asked for
// one byte more, the inflate must give none and finish.
bool endsCleanly(inflate_state &state) {
    for (;;) {
        uchar extra;
        state.next_out = &extra;
        state.avail_out = 1;
        const uint32_t unread = state.avail_in;
        if (!inflating(isal_inflate(&state)) || state.avail_out == 0)
            return false;
        if (state.block_state == ISAL_BLOCK_FINISH)
            return true;
        if (state.avail_in == unread)
            return false; // the data ends before the stream does
    }
}

// The streaming decode inflates, and then stores, about this many bytes of filtered rows at a time.
constexpr qsizetype pieceBytes = 256 * 1024;

// Inflates the stream into the filtered rows at out, announcing to inflated the whole rows in as
// they come; whether the stream fills the rows exactly and ends cleanly. Gives up when stop is set.
bool inflateRows(QByteArrayView stream, uchar *out, qsizetype filteredLine, int height,
                 ArrivingRows &inflated, const std::atomic<bool> &stop) {
    const auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB;
    state->next_in = const_cast<uint8_t *>(reinterpret_cast<const uint8_t *>(stream.data()));
    state->avail_in = uint32_t(stream.size());
    const qsizetype total = filteredLine * height;
    qsizetype filled = 0;
    while (filled < total) {
        const qsizetype before = filled;
        const uint32_t unread = state->avail_in;
        state->next_out = out + filled;
        state->avail_out = uint32_t(std::min(pieceBytes, total - filled));
        const bool going = !stop && inflating(isal_inflate(state.get()));
        filled = state->next_out - out;
        // No progress: the stream ended, or its data did, before the last row.
        if (!going || (filled == before && state->avail_in == unread)) {
            inflated.fail();
            return false;
        }
        inflated.arrive(int(filled / filteredLine));
    }
    return endsCleanly(*state);
}

std::optional<QImage> decodeTo(QByteArrayView png, const PngChunks::Layout &layout, Target target) {
    Buffer joined(nullptr, std::free);
    const std::optional<QByteArrayView> stream = checkedImageData(png, layout, joined);
    if (!stream)
        return std::nullopt;

    const PngChunks::Header &header = layout.header;
    const SharedLayout shared = sharedLayout(header, target);
    Buffer buffer(static_cast<uchar *>(HugePages::allocate(qsizetype(shared.size))), std::free);
    RowStore rows(header, target);
    if (!buffer || !rows.ready())
        return std::nullopt;
    // The image data is inflated at shared.offset first; the rows are written from the start after.
    const HugePages::Populating populating(buffer.get(), qsizetype(shared.size), shared.offset);
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    size_t consumed = 0;
    const size_t filteredBytes = size_t(shared.filteredLine) * header.height;
    // The stream must fill the rows exactly; any other outcome is Qt's reader's to judge.
    if (!decompressor ||
        libdeflate_zlib_decompress_ex(decompressor.get(), stream->data(), size_t(stream->size()),
                                      buffer.get() + shared.offset, filteredBytes, &consumed,
                                      nullptr) != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    for (quint32 y = 0; y < header.height; ++y)
        if (!rows.store(buffer.get() + shared.offset + qsizetype(y) * shared.filteredLine,
                        buffer.get() + qsizetype(y) * shared.imageLine, shared.imageLine))
            return std::nullopt;
    QImage image = pictureOver(buffer.release(), layout, shared.imageLine, target);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QImage> decode(QByteArrayView png, const PngChunks::Layout &layout) {
    return decodeTo(png, layout, Target::picture);
}

std::optional<QImage> decodeAlpha(QByteArrayView png, const PngChunks::Layout &layout) {
    return decodeTo(png, layout, Target::alpha);
}

std::optional<Progressive> Progressive::start(QByteArrayView png, const PngChunks::Layout &layout) {
    Progressive progressive;
    const std::optional<QByteArrayView> stream = checkedImageData(png, layout, progressive.joined_);
    if (!stream)
        return std::nullopt;
    progressive.stream_ = *stream;
    progressive.header_ = layout.header;
    const SharedLayout shared = sharedLayout(layout.header);
    auto *bits = static_cast<uchar *>(HugePages::allocate(qsizetype(shared.size)));
    if (!bits)
        return std::nullopt;
    progressive.bits_ = bits;
    progressive.image_ = pictureOver(bits, layout, shared.imageLine);
    if (progressive.image_.isNull())
        return std::nullopt;
    return progressive;
}

bool Progressive::decodeRows(ArrivingRows &arriving) {
    const SharedLayout shared = sharedLayout(header_);
    const int height = int(header_.height);
    RowStore rows(header_);
    if (!rows.ready())
        return false;
    uchar *const filtered = bits_ + shared.offset;
    // The stream inflates on a thread of its own into the filtered rows while they are unfiltered
    // and stored here, so that a picture takes the longer of the two steps rather than both. The
    // two fault the buffer's pages in themselves: a third thread doing it ahead would hold the
    // process's memory map for milliseconds, which the export's other threads, allocating the
    // picture they paint and starting the encoder's threads, then wait for.
    ArrivingRows inflated(height);
    std::atomic<bool> stop = false;
    bool endsClean = false;
    const auto inflate = [&] {
        endsClean = inflateRows(stream_, filtered, shared.filteredLine, height, inflated, stop);
    };
    std::thread inflater;
    try {
        inflater = std::thread(inflate);
    } catch (const std::system_error &) {
        inflate(); // no thread to spare: one step after the other
    }
    // Rows are taken in the pieces in which the inflate announces them.
    const int pieceRows = int(std::max<qsizetype>(1, pieceBytes / shared.filteredLine));
    bool stored = true;
    try {
        for (int y = 0; stored && y < height;) {
            const int end = std::min(height, y + pieceRows);
            inflated.await(end);
            for (; stored && y < end; ++y)
                stored = rows.store(filtered + qsizetype(y) * shared.filteredLine,
                                    bits_ + qsizetype(y) * shared.imageLine, shared.imageLine);
            // The last row is announced only once the stream has turned out to end cleanly.
            if (stored)
                arriving.arrive(std::min(y, height - 1));
        }
    } catch (const ArrivingRows::Failed &) {
        stored = false;
    }
    stop = true;
    if (inflater.joinable())
        inflater.join();
    if (!stored || !endsClean)
        return false;
    arriving.arrive(height);
    return true;
}

void prepare() {
    describedBy(PngChunks::Header{1, 1, 8, 6}, {});
}

} // namespace PngDecoder
