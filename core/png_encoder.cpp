// SPDX-License-Identifier: MIT
#include "png_encoder.h"

#include "huge_pages.h"
#include "png_chunks.h"
#include "thread_budget.h"

#include <QColorSpace>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <libdeflate.h>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>
#include <zlib.h>

namespace PngEncoder {

namespace {

// Lazy matching with the filtered strategy and short hash chains. Measured on filtered
// compositions (photographs, interface screenshots, text): as small as libpng's level 6 within a
// few per cent, at a quarter of the time; longer chains only chase the short matches that
// sensor noise makes and the filtered strategy throws away. Chains of 4 rather than 8 took a
// sixth off a photo's encoding and made both photo and interface files slightly smaller.
constexpr int compressionLevel = 4;
constexpr int compressionStrategy = Z_FILTERED;
struct Tuning {
    int goodLength, maxLazy, niceLength, maxChain;
};
constexpr Tuning interfaceTuning{4, 8, 32, 4};
// Photographic bands (noise, gradients, blur) gain nothing from a second candidate: one per
// position made photos a third faster to encode and about 1 % smaller, while interface bands,
// whose repeated glyphs and edges the chains do find, grew by up to 13 % with it. zlib quarters
// the chain after a good match and reads a quartered chain of one as unbounded, so no match
// counts as good (it only looks for one below the lazy limit).
constexpr Tuning photographicTuning{258, 8, 32, 1};
// Filtered interface rows are nearly all zeros (flat areas predict exactly); photographic ones
// have zeros at no more than half their bytes.
constexpr double photographicZeros = 0.6;
// Photographic bands are run-length coded (matches of the byte before only), which deflates them
// in under half the time and within a few tenths of a per cent of the size, unless a trial on a
// sample of the band finds the matching a per cent smaller: exact repeats such as a tiled texture
// are found by the matching alone.
constexpr qsizetype trialBytes = 8 * 1024;
constexpr int runsMarginPercent = 1;
constexpr qsizetype window = 32 * 1024;
constexpr qsizetype smallestBand = 256 * 1024;
constexpr qsizetype bandsWanted = 64;

using PngChunks::Filter;
using enum PngChunks::Filter;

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
    // The distances of a + b - c to a, b and c, written without branches so loops vectorise;
    // they fit 16 bits, which doubles the lanes of each vector over ints.
    const qint16 pa = qint16(std::abs(qint16(b - c))), pb = qint16(std::abs(qint16(a - c))),
                 pc = qint16(std::abs(qint16(a + b - 2 * c)));
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// x predicted from its left (a), upper (b) and upper-left (c) neighbours.
template <Filter filter> inline uchar predicted(uchar x, uchar a, uchar b, uchar c) {
    if constexpr (filter == none)
        return x;
    else if constexpr (filter == sub)
        return uchar(x - a);
    else if constexpr (filter == up)
        return uchar(x - b);
    else if constexpr (filter == average)
        return uchar(x - ((a + b) >> 1));
    else
        return uchar(x - paethPredictor(a, b, c));
}

// Calls emit(i, value) for bytes [first, last) of the row under filter; left of the first pixel
// the neighbours are zero.
template <int bpp, Filter filter, typename Emit>
[[gnu::always_inline]] inline void forEachFiltered(const uchar *row, const uchar *previous, qsizetype first,
                                                   qsizetype last, Emit &&emit) {
    const qsizetype head = std::min<qsizetype>(bpp, last);
    for (qsizetype i = first; i < head; ++i)
        emit(i, predicted<filter>(row[i], 0, previous[i], 0));
    for (qsizetype i = std::max<qsizetype>(first, bpp); i < last; ++i)
        emit(i, predicted<filter>(row[i], row[i - bpp], previous[i], previous[i - bpp]));
}

// The sum of the filtered bytes read as signed distances from zero: the usual estimate of how
// well a row will compress. Each distance is at most 128, so 256 of them fit 16 bits, which
// vectorise twice as wide as ints.
template <int bpp, Filter filter>
[[gnu::always_inline]] inline unsigned rowCost(const uchar *row, const uchar *previous, qsizetype n) {
    unsigned total = 0;
    for (qsizetype first = 0; first < n; first += 256) {
        quint16 part = 0;
        forEachFiltered<bpp, filter>(row, previous, first, std::min<qsizetype>(n, first + 256),
                                     [&](qsizetype, uchar v) { part += std::min(v, uchar(-v)); });
        total += part;
    }
    return total;
}

template <int bpp, Filter filter>
[[gnu::always_inline]] inline void writeRow(const uchar *row, const uchar *previous, qsizetype n,
                                            uchar *out) {
    out[0] = uchar(filter);
    forEachFiltered<bpp, filter>(row, previous, 0, n, [&](qsizetype i, uchar v) { out[1 + i] = v; });
}

// Writes the filter byte and the row under the filter with the smallest cost.
template <int bpp>
[[gnu::always_inline]] inline void writeCheapestRow(const uchar *row, const uchar *previous, qsizetype n,
                                                    uchar *out) {
    const unsigned costs[5] = {rowCost<bpp, none>(row, previous, n), rowCost<bpp, sub>(row, previous, n),
                               rowCost<bpp, up>(row, previous, n), rowCost<bpp, average>(row, previous, n),
                               rowCost<bpp, paeth>(row, previous, n)};
    const auto best = Filter(std::min_element(costs, costs + 5) - costs);
    switch (best) {
    case none:
        return writeRow<bpp, none>(row, previous, n, out);
    case sub:
        return writeRow<bpp, sub>(row, previous, n, out);
    case up:
        return writeRow<bpp, up>(row, previous, n, out);
    case average:
        return writeRow<bpp, average>(row, previous, n, out);
    case paeth:
        return writeRow<bpp, paeth>(row, previous, n, out);
    }
}

// Built twice, the second time for AVX2, which the filters vectorise well on; the processor picks
// at start-up. A plain function, since clang clones no templates.
__attribute__((target_clones("avx2", "default"))) void
filterRow(int bpp, const uchar *row, const uchar *previous, qsizetype n, uchar *out) {
    if (bpp == 3)
        writeCheapestRow<3>(row, previous, n, out);
    else
        writeCheapestRow<4>(row, previous, n, out);
}

struct Band {
    int firstRow = 0;
    int lastRow = 0;
    QByteArray deflated;
    uLong adler = 0;
    qsizetype length = 0;
    bool ok = false;
    bool done = false; // compressed or failed; guarded by the writer's lock
    // Whether the band's rows are painted yet; set once, by the thread that paints them.
    std::atomic<int> paint{pending};
    std::exception_ptr failure;

    enum : int { pending, painted, failed };
};

// Chosen from the band's own filtered bytes, so that a file never depends on the machine.
bool isPhotographic(const uchar *filtered, qsizetype length) {
    // Counted 255 at a time in a byte, which vectorises 16 lanes wide, not 2 as a count of the
    // whole band does.
    qsizetype zeros = 0;
    for (qsizetype first = 0; first < length; first += 255) {
        uchar part = 0;
        for (qsizetype i = first, end = std::min<qsizetype>(length, first + 255); i < end; ++i)
            part += filtered[i] == 0;
        zeros += part;
    }
    return double(zeros) < photographicZeros * double(length);
}

// Rows of filtered data that prime a band starting at row first: the window before it.
int primingRows(int first, qsizetype stride) {
    return int(std::min<qsizetype>(first, (window + stride - 1) / stride));
}

// A raw deflate stream at the encoder's level and strategy; whether zlib made it.
bool opened(z_stream &stream) {
    return deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, compressionStrategy) == Z_OK;
}

// Sets a stream just reset to the strategy and tuning.
bool configured(z_stream &stream, int strategy, const Tuning &tuning) {
    return deflateParams(&stream, compressionLevel, strategy) == Z_OK &&
           deflateTune(&stream, tuning.goodLength, tuning.maxLazy, tuning.niceLength, tuning.maxChain) ==
               Z_OK;
}

// Deflates the bytes into out, which then holds what came out; zlib's result. The bound covers
// incompressible input; the margin covers the flush marker.
int deflateInto(z_stream &stream, const uchar *data, qsizetype length, QByteArray &out, int flush) {
    out.resize(qsizetype(deflateBound(&stream, uLong(length))) + 64);
    stream.next_in = const_cast<uchar *>(data);
    stream.avail_in = uInt(length);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, flush);
    out.resize(qsizetype(stream.total_out));
    return result;
}

// Turns bands into raw deflate streams that continue one another: each is primed with the
// window of filtered rows before it and ended by a sync flush (the last one by finishing), the
// way pigz splits its work. One per thread; its state and buffers serve band after band.
class BandCompressor {
public:
    explicit BandCompressor(const RowReader &reader)
        : reader_(reader), ready_(opened(stream_)), trialReady_(opened(trial_)) {}
    ~BandCompressor() {
        if (ready_)
            deflateEnd(&stream_);
        if (trialReady_)
            deflateEnd(&trial_);
    }
    BandCompressor(const BandCompressor &) = delete;
    BandCompressor &operator=(const BandCompressor &) = delete;

    // Worker threads must not throw: running out of memory marks the band as failed.
    void compress(Band &band, bool last) {
        try {
            band.ok = ready_ && deflateReset(&stream_) == Z_OK && compressOrFail(band, last);
        } catch (const std::bad_alloc &) {
            band.ok = false;
        }
    }

private:
    bool compressOrFail(Band &band, bool last) {
        const qsizetype stride = reader_.rowBytes() + 1;
        const int priming = primingRows(band.firstRow, stride);
        const qsizetype primed = stride * priming;
        band.length = stride * (band.lastRow - band.firstRow);
        filtered_.resize(size_t(primed + band.length));
        filterRows(band.firstRow - priming, band.lastRow, filtered_.data());
        const uchar *data = filtered_.data() + primed;
        // libdeflate gives zlib's checksums with vector instructions; zlib 1.2 has none.
        band.adler = libdeflate_adler32(1, data, size_t(band.length));

        const bool photographic = isPhotographic(data, band.length);
        const Tuning &tuning = photographic ? photographicTuning : interfaceTuning;
        const bool runs = photographic && runsSuffice(data, band.length);
        if (!configured(stream_, runs ? Z_RLE : compressionStrategy, tuning))
            return false;
        // Runs reach one byte back only, so they need no window primed.
        const qsizetype dictionary = runs ? 0 : std::min(primed, window);
        if (dictionary > 0 && deflateSetDictionary(&stream_, data - dictionary, uInt(dictionary)) != Z_OK)
            return false;
        const int result =
            deflateInto(stream_, data, band.length, band.deflated, last ? Z_FINISH : Z_SYNC_FLUSH);
        return last ? result == Z_STREAM_END
                    : (result == Z_OK && stream_.avail_in == 0 && stream_.avail_out > 0);
    }

    // Whether the band's bytes deflate run-length coded to at most the margin over what the
    // photographic matching makes of them, tried on the sample at the band's middle.
    bool runsSuffice(const uchar *data, qsizetype length) {
        const qsizetype n = std::min(trialBytes, length);
        const uchar *sample = data + (length - n) / 2;
        const std::optional<qsizetype> matched = trialSize(sample, n, compressionStrategy),
                                       runs = trialSize(sample, n, Z_RLE);
        return matched && runs && *runs * 100 <= *matched * (100 + runsMarginPercent);
    }

    // The deflated size of the bytes under the strategy, with the photographic tuning.
    std::optional<qsizetype> trialSize(const uchar *data, qsizetype length, int strategy) {
        if (!trialReady_ || deflateReset(&trial_) != Z_OK ||
            !configured(trial_, strategy, photographicTuning) ||
            deflateInto(trial_, data, length, trialOutput_, Z_SYNC_FLUSH) != Z_OK)
            return std::nullopt;
        return trialOutput_.size();
    }

    // Filters rows [first, last) into out, (1 + rowBytes) bytes per row.
    void filterRows(int first, int last, uchar *out) {
        const qsizetype n = reader_.rowBytes();
        const int above = first > 0 ? 1 : 0;
        const QImage rows = reader_.rows(first - above, last);
        if (rows.isNull())
            throw std::bad_alloc();
        zeros_.resize(size_t(n)); // what lies above the first row
        const uchar *previous = above ? rows.constScanLine(0) : zeros_.data();
        for (int y = above; y < rows.height(); ++y, out += n + 1) {
            const uchar *current = rows.constScanLine(y);
            filterRow(reader_.channels(), current, previous, n, out);
            previous = current;
        }
    }

    const RowReader &reader_;
    z_stream stream_{};
    z_stream trial_{};
    bool ready_;
    bool trialReady_;
    std::vector<uchar> filtered_;
    QByteArray trialOutput_;
    std::vector<uchar> zeros_;
};

// Paints the band; a failure is kept for the caller, never thrown across the thread.
void paintBand(Band &band, const RowPainter &paintRows) {
    try {
        paintRows(band.firstRow, band.lastRow);
        band.paint = Band::painted;
    } catch (...) {
        band.failure = std::current_exception();
        band.paint = Band::failed;
    }
    band.paint.notify_all();
}

// Whether every row band i filters (its own, the window before it and the row above that) is
// painted, waiting for the bands above it that are still being painted. Those were taken before
// band i and wait for nothing while painting but rows that a thread outside this pool decodes,
// so the wait ends.
bool rowsAbovePainted(std::vector<Band> &bands, size_t i, qsizetype stride) {
    const int first = bands[i].firstRow;
    const int lowestRead = std::max(0, first - primingRows(first, stride) - 1);
    for (size_t j = i; j-- > 0 && bands[j].lastRow > lowestRead;) {
        bands[j].paint.wait(Band::pending);
        if (bands[j].paint != Band::painted)
            return false;
    }
    return true;
}

void writeChunk(const ByteSink &write, const char *type, std::initializer_list<QByteArrayView> parts) {
    qsizetype length = 0;
    for (const QByteArrayView part : parts)
        length += part.size();
    uchar header[8];
    qToBigEndian(quint32(length), header);
    std::memcpy(header + 4, type, 4);
    write(QByteArrayView(header, 8));
    quint32 crc = libdeflate_crc32(0, header + 4, 4);
    for (const QByteArrayView part : parts) {
        if (part.isEmpty())
            continue; // a null buffer is a request for the initial value
        write(part);
        crc = libdeflate_crc32(crc, part.data(), size_t(part.size()));
    }
    uchar trailer[4];
    qToBigEndian(quint32(crc), trailer);
    write(QByteArrayView(trailer, 4));
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray zlibHeader() {
    const int flevel = compressionLevel < 2 ? 0 : compressionLevel < 6 ? 1 : compressionLevel == 6 ? 2 : 3;
    const int cmf = 0x78; // deflate with a 32 KiB window
    int flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    const char header[2] = {char(cmf), char(flg)};
    return QByteArray(header, 2);
}

// Writes the bands' image data chunks in order, each as soon as it and every band above it are
// done; from the first band that failed on, nothing more is written.
class BandWriter {
public:
    BandWriter(std::vector<Band> &bands, const ByteSink &write) : bands_(bands), write_(write) {}

    void done(size_t i) {
        const std::lock_guard lock(mutex_);
        bands_[i].done = true;
        while (next_ < bands_.size() && bands_[next_].done && bands_[next_].ok)
            writeBand(next_++);
    }
    bool complete() const { return next_ == bands_.size(); }

private:
    void writeBand(size_t i) {
        Band &band = bands_[i];
        adler_ = i == 0 ? band.adler : adler32_combine(adler_, band.adler, z_off_t(band.length));
        const QByteArray prefix = i == 0 ? zlibHeader() : QByteArray();
        const QByteArray suffix = i + 1 == bands_.size() ? bigEndian(quint32(adler_)) : QByteArray();
        writeChunk(write_, "IDAT", {prefix, band.deflated, suffix});
        band.deflated = QByteArray(); // written: its memory is free for the bands still to come
    }

    std::vector<Band> &bands_;
    const ByteSink &write_;
    std::mutex mutex_;
    size_t next_ = 0;
    uLong adler_ = 1;
};

void compressBands(const RowReader &reader, std::vector<Band> &bands, const RowPainter &paintRows,
                   BandWriter &writer) {
    std::atomic<size_t> next{0};
    const qsizetype stride = reader.rowBytes() + 1;
    const int threads = int(std::min<size_t>(bands.size(), size_t(ThreadBudget::threads())));
    ThreadBudget::runOnThreads(threads, [&] {
        BandCompressor compressor(reader);
        for (size_t i = next++; i < bands.size(); i = next++) {
            paintBand(bands[i], paintRows);
            if (bands[i].paint == Band::painted && rowsAbovePainted(bands, i, stride))
                compressor.compress(bands[i], i + 1 == bands.size());
            writer.done(i);
        }
    });
}

// sRGB (or no colour space: the program draws in sRGB) is named; any other space is embedded.
void writeColourSpace(const ByteSink &write, const QColorSpace &space) {
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) {
        writeChunk(write, "sRGB", {QByteArrayView("\0", 1)}); // perceptual intent
        return;
    }
    const QByteArray profile = space.iccProfile();
    uLongf size = compressBound(uLong(profile.size()));
    QByteArray compressed(qsizetype(size), Qt::Uninitialized);
    if (profile.isEmpty() || compress2(reinterpret_cast<Bytef *>(compressed.data()), &size,
                                       reinterpret_cast<const Bytef *>(profile.constData()),
                                       uLong(profile.size()), Z_BEST_COMPRESSION) != Z_OK)
        return; // untagged rather than mislabelled
    compressed.resize(qsizetype(size));
    writeChunk(write, "iCCP", {QByteArrayView("ICC profile\0\0", 13), compressed});
}

} // namespace

QByteArray encode(const QImage &input) {
    return encode(input, [](int, int) {});
}

QByteArray encode(const QImage &input, const RowPainter &paintRows) {
    QByteArray png;
    // A picture's worth of filtered rows reserved up front is more than most files need, and what
    // is not written is never touched.
    png.reserve(qsizetype(input.width()) * input.height() * (input.hasAlphaChannel() ? 4 : 3) / 2 + 4096);
    HugePages::advise(png.data(), png.capacity());
    if (!encode(input, paintRows, [&](QByteArrayView bytes) { png.append(bytes); }))
        return {};
    return png;
}

bool encode(const QImage &input, const RowPainter &paintRows, const ByteSink &write) {
    if (input.isNull())
        return false;
    const bool alpha = input.hasAlphaChannel();
    const bool direct = input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32 ||
                        input.format() == QImage::Format_ARGB32_Premultiplied;
    if (!direct)
        paintRows(0, input.height()); // the conversion needs the finished picture
    const QImage image =
        direct ? input : input.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const RowReader reader(image);
    const qsizetype stride = reader.rowBytes() + 1;
    // Many bands even out uneven content over the threads; each is large enough that the cost of
    // its restart stays negligible. The layout follows from the picture alone, so the file is the
    // same whatever the number of threads.
    const qsizetype bandBytes = std::max(smallestBand, stride * image.height() / bandsWanted);
    const int rowsPerBand = int(std::max<qsizetype>(1, bandBytes / stride));
    std::vector<Band> bands(size_t((image.height() + rowsPerBand - 1) / rowsPerBand));
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].firstRow = int(i) * rowsPerBand;
        bands[i].lastRow = std::min(image.height(), bands[i].firstRow + rowsPerBand);
    }

    write(QByteArrayView("\x89PNG\r\n\x1a\n", 8));
    QByteArray header = bigEndian(quint32(image.width())) + bigEndian(quint32(image.height()));
    const char layout[5] = {8, char(alpha ? 6 : 2), 0, 0, 0}; // depth, colour type, methods, no interlace
    header.append(layout, 5);
    writeChunk(write, "IHDR", {header});
    writeColourSpace(write, input.colorSpace());
    BandWriter writer(bands, write);
    compressBands(
        reader, bands, direct ? paintRows : [](int, int) {}, writer);
    for (const Band &band : bands)
        if (band.failure)
            std::rethrow_exception(band.failure); // the topmost band's failure, as painting in one go gives
    if (!writer.complete())
        return false;
    writeChunk(write, "IEND", {});
    return true;
}

} // namespace PngEncoder
