// SPDX-License-Identifier: MIT
#include "png_encoder.h"

#include <QColorSpace>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <thread>
#include <vector>
#include <zlib.h>

namespace PngEncoder {

namespace {

// Lazy matching with the filtered strategy: on filtered photographs it compresses as well as
// level 6 (what libpng uses) at about a third of the time.
constexpr int compressionLevel = 4;
constexpr int compressionStrategy = Z_FILTERED;
constexpr qsizetype window = 32 * 1024;
constexpr qsizetype smallestBand = 256 * 1024;

enum Filter : uchar { none, sub, up, average, paeth };

// The pixel rows as PNG wants them: straight RGB or RGBA bytes, converted a band at a time by
// Qt's own converters so that un-premultiplying rounds exactly as everywhere else in Qt.
class RowReader {
public:
    explicit RowReader(const QImage &image) : image_(image), channels_(image.hasAlphaChannel() ? 4 : 3) {}

    int channels() const { return channels_; }
    qsizetype rowBytes() const { return qsizetype(image_.width()) * channels_; }

    // Rows [first, last) of the image; the result's scan lines are rowBytes() long at least.
    QImage rows(int first, int last) const {
        const QImage view(image_.constScanLine(first), image_.width(), last - first, image_.bytesPerLine(),
                          image_.format());
        return view.convertToFormat(channels_ == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    }

private:
    const QImage &image_;
    int channels_;
};

inline uchar paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

// Bytes read as signed distances from zero: the usual estimate of how well a row compresses.
inline unsigned cost(uchar value) {
    return value < 128 ? value : 256u - value;
}

// Filters one row with each of the five filters and keeps the one with the smallest cost.
// out receives the filter byte followed by the filtered row.
template <int bpp>
void filterRow(const uchar *row, const uchar *previous, qsizetype n, uchar *const scratch[5], uchar *out) {
    unsigned costs[5] = {};
    for (qsizetype i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = previous[i];
        const int c = i >= bpp ? previous[i - bpp] : 0;
        const uchar x = row[i];
        const uchar values[5] = {x, uchar(x - a), uchar(x - b), uchar(x - ((a + b) >> 1)),
                                 uchar(x - paethPredictor(a, b, c))};
        for (int f = 0; f < 5; ++f) {
            scratch[f][i] = values[f];
            costs[f] += cost(values[f]);
        }
    }
    int best = none;
    for (int f = sub; f <= paeth; ++f)
        if (costs[f] < costs[best])
            best = f;
    out[0] = uchar(best);
    std::memcpy(out + 1, scratch[best], size_t(n));
}

// Filters rows [first, last) into out, (1 + rowBytes) bytes per row.
void filterRows(const RowReader &reader, int first, int last, uchar *out) {
    const qsizetype n = reader.rowBytes();
    const int above = first > 0 ? 1 : 0;
    const QImage rows = reader.rows(first - above, last);
    if (rows.isNull())
        throw std::bad_alloc();
    std::vector<uchar> buffers(size_t(n) * 6);
    const uchar *previous = buffers.data(); // zeros above the first row
    uchar *const scratch[5] = {buffers.data() + n, buffers.data() + 2 * n, buffers.data() + 3 * n,
                               buffers.data() + 4 * n, buffers.data() + 5 * n};
    if (above)
        previous = rows.constScanLine(0);
    for (int y = above; y < rows.height(); ++y, out += n + 1) {
        const uchar *current = rows.constScanLine(y);
        if (reader.channels() == 3)
            filterRow<3>(current, previous, n, scratch, out);
        else
            filterRow<4>(current, previous, n, scratch, out);
        previous = current;
    }
}

struct Band {
    int firstRow = 0;
    int lastRow = 0;
    QByteArray deflated;
    uLong adler = 0;
    qsizetype length = 0;
    bool ok = false;
};

// One band as a raw deflate stream that the next band's stream continues: primed with the
// window of filtered rows before it, and ended by a sync flush (the last by finishing), the
// way pigz splits its work.
void compressBandOrFail(const RowReader &reader, Band &band, bool last) {
    const qsizetype stride = reader.rowBytes() + 1;
    const int primingRows =
        band.firstRow == 0 ? 0 : int(std::min<qsizetype>(band.firstRow, (window + stride - 1) / stride));
    const int first = band.firstRow - primingRows;
    const qsizetype length = stride * (band.lastRow - band.firstRow);
    const qsizetype primed = stride * primingRows;
    std::unique_ptr<uchar[]> filtered(new (std::nothrow) uchar[size_t(primed + length)]);
    if (!filtered)
        return;
    filterRows(reader, first, band.lastRow, filtered.get());
    const uchar *data = filtered.get() + primed;

    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, compressionStrategy) != Z_OK)
        return;
    const qsizetype dictionary = std::min(primed, window);
    bool ok = dictionary == 0 || deflateSetDictionary(&stream, data - dictionary, uInt(dictionary)) == Z_OK;
    // Room for the worst case plus the flush marker; the bound covers incompressible input.
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(length))) + 64);
    stream.next_in = const_cast<uchar *>(data);
    stream.avail_in = uInt(length);
    stream.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    if (ok) {
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0);
    }
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    band.adler = adler32(adler32(0, nullptr, 0), data, uInt(length));
    band.length = length;
    band.ok = ok;
}

// Worker threads must not throw: running out of memory marks the band as failed.
void compressBand(const RowReader &reader, Band &band, bool last) {
    try {
        compressBandOrFail(reader, band, last);
    } catch (const std::bad_alloc &) {
        band.ok = false;
    }
}

// Runs work(0) ... work(count - 1) on up to one thread per core, the caller's included.
void parallelFor(int count, const std::function<void(int)> &work) {
    std::atomic<int> next{0};
    const auto drain = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    const int threads = std::min(count, std::max(1, QThread::idealThreadCount()));
    try {
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(drain);
    } catch (const std::exception &) {
        // Fewer threads than hoped: the ones running share out the rest.
    }
    drain();
    for (std::thread &helper : helpers)
        helper.join();
}

void appendChunk(QByteArray &out, const char *type, std::initializer_list<QByteArrayView> parts) {
    qsizetype length = 0;
    for (const QByteArrayView part : parts)
        length += part.size();
    uchar header[8];
    qToBigEndian(quint32(length), header);
    std::memcpy(header + 4, type, 4);
    out.append(reinterpret_cast<const char *>(header), 8);
    uLong crc = crc32(0, header + 4, 4);
    for (const QByteArrayView part : parts) {
        if (part.isEmpty())
            continue; // zlib takes a null buffer as a request for the initial value
        out.append(part);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(part.data()), uInt(part.size()));
    }
    uchar trailer[4];
    qToBigEndian(quint32(crc), trailer);
    out.append(reinterpret_cast<const char *>(trailer), 4);
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// sRGB (or no colour space: the program draws in sRGB) is named; any other space is embedded.
void appendColourSpace(QByteArray &out, const QColorSpace &space) {
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) {
        appendChunk(out, "sRGB", {QByteArrayView("\0", 1)}); // perceptual intent
        return;
    }
    const QByteArray profile = space.iccProfile();
    uLongf size = compressBound(uLong(profile.size()));
    QByteArray compressed(qsizetype(size), Qt::Uninitialized);
    if (profile.isEmpty() || compress2(reinterpret_cast<Bytef *>(compressed.data()), &size,
                                       reinterpret_cast<const Bytef *>(profile.constData()),
                                       uLong(profile.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return; // untagged rather than mislabelled
    }
    compressed.resize(qsizetype(size));
    appendChunk(out, "iCCP", {QByteArrayView("ICC profile\0\0", 13), compressed});
}

QByteArray zlibHeader() {
    const int flevel = compressionLevel < 2 ? 0 : compressionLevel < 6 ? 1 : compressionLevel == 6 ? 2 : 3;
    const int cmf = 0x78; // deflate with a 32 KiB window
    int flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    const char header[2] = {char(cmf), char(flg)};
    return QByteArray(header, 2);
}

} // namespace

QByteArray encode(const QImage &input) {
    if (input.isNull())
        return {};
    const bool alpha = input.hasAlphaChannel();
    const bool direct = input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32 ||
                        input.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage image =
        direct ? input : input.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const RowReader reader(image);
    const qsizetype stride = reader.rowBytes() + 1;
    const int threads = std::max(1, QThread::idealThreadCount());

    // Several bands per thread even out uneven content; each band is large enough that the
    // cost of its restart stays negligible.
    const qsizetype bandBytes = std::max(smallestBand, stride * image.height() / (4 * threads));
    const int rowsPerBand = int(std::max<qsizetype>(1, bandBytes / stride));
    std::vector<Band> bands;
    for (int y = 0; y < image.height(); y += rowsPerBand)
        bands.push_back(Band{y, std::min(image.height(), y + rowsPerBand), {}, 0, 0, false});
    parallelFor(int(bands.size()),
                [&](int i) { compressBand(reader, bands[size_t(i)], i + 1 == int(bands.size())); });

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header = bigEndian(quint32(image.width())) + bigEndian(quint32(image.height()));
    const char layout[5] = {8, char(alpha ? 6 : 2), 0, 0, 0}; // depth, colour type, methods, no interlace
    header.append(layout, 5);
    appendChunk(png, "IHDR", {header});
    appendColourSpace(png, input.colorSpace());
    uLong adler = 1;
    for (size_t i = 0; i < bands.size(); ++i) {
        const Band &band = bands[i];
        if (!band.ok)
            return {};
        adler = i == 0 ? band.adler : adler32_combine(adler, band.adler, z_off_t(band.length));
        const QByteArray prefix = i == 0 ? zlibHeader() : QByteArray();
        const QByteArray suffix = i + 1 == bands.size() ? bigEndian(quint32(adler)) : QByteArray();
        appendChunk(png, "IDAT", {prefix, band.deflated, suffix});
    }
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace PngEncoder
