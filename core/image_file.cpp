// SPDX-License-Identifier: MIT
#include "image_file.h"

#include "file_system.h"
#include "huge_pages.h"
#include "jpeg_decoder.h"
#include "jpeg_markers.h"
#include "png_chunks.h"
#include "png_decoder.h"
#include "png_encoder.h"
#include "smooth_scaling.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <system_error>

ImageFileError::ImageFileError(Case errorCase)
    : CaseError(errorCase, errorCase == Case::cannotDecode
                               ? QStringLiteral("画像を読み込めませんでした（PNG / JPEG のみ対応）")
                               : QStringLiteral("PNG の書き出しに失敗しました")) {}

namespace ImageFile {

namespace {

// Qt's own guard against huge allocations is process-wide; it is raised once to our limit so
// that it refuses exactly what we refuse (thread-safe through the static initialiser).
void applyAllocationLimit() {
    static const bool applied = [] {
        QImageReader::setAllocationLimit(int(maxDecodedBytes / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(applied);
}

// Asking for the size reads only the header, so an oversized image is refused before any
// pixel memory is taken. A reader that cannot state the size first (MNG's) cannot be bounded: a
// 96-byte MNG decoded to 524288 × 252 pixels, 1 GB and 1.6 s.
bool withinLimit(QImageReader &reader) {
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    return qint64(size.width()) * qint64(size.height()) <= maxDecodedBytes / 4;
}

// A file is read, and walked, this much at a time.
constexpr qint64 readBlock = qint64(4) * 1024 * 1024;

// Appends the next block of the device to bytes; false when nothing more came.
bool readMore(QIODevice &device, QByteArray &bytes, qint64 block = readBlock) {
    const qint64 wanted =
        device.isSequential() ? block : qBound<qint64>(0, device.size() - device.pos(), block);
    if (wanted == 0)
        return false;
    const qsizetype start = bytes.size();
    bytes.resize(start + wanted);
    const qint64 got = device.read(bytes.data() + start, wanted);
    bytes.resize(start + qMax<qint64>(got, 0));
    return got > 0;
}

// The file as far as the walk takes it, read block by block so that a length the walk refuses
// is never read; nothing when the walk refuses the file or the file ends first.
template <typename Walk> std::optional<QByteArray> readWalked(QIODevice &device, Walk &walk) {
    constexpr qint64 upFront = qint64(64) * 1024 * 1024;
    QByteArray bytes;
    if (!device.isSequential()) {
        bytes.reserve(qBound<qint64>(0, device.size(), upFront));
        HugePages::advise(bytes.data(), bytes.capacity());
    }
    bool atEnd = false;
    for (;;) {
        const typename Walk::State state = walk.advance(bytes, atEnd);
        if (state != Walk::State::reading)
            return state == Walk::State::complete ? std::optional(bytes) : std::nullopt;
        atEnd = !readMore(device, bytes);
    }
}

// The same walk over bytes already in memory, a block at a time as from a device, so that it ends
// where a device's would; the bytes it took, shared rather than copied when they are all of them.
template <typename Walk> std::optional<QByteArray> readWalked(const QByteArray &data, Walk &walk) {
    qsizetype arrived = 0;
    bool atEnd = false;
    for (;;) {
        const typename Walk::State state = walk.advance(QByteArrayView(data).first(arrived), atEnd);
        if (state != Walk::State::reading) {
            if (state == Walk::State::refused)
                return std::nullopt;
            return arrived == data.size() ? data : data.first(arrived);
        }
        atEnd = arrived == data.size();
        arrived = std::min(data.size(), arrived + qsizetype(readBlock));
    }
}

enum class Kind { png, jpeg, other };

Kind kindOf(QByteArrayView head) {
    if (head.startsWith(PngChunks::signature))
        return Kind::png;
    if (head.startsWith("\xff\xd8"))
        return Kind::jpeg;
    return Kind::other;
}

Kind kindOf(QIODevice &device) {
    return kindOf(device.peek(PngChunks::signature.size()));
}

// A PNG's or JPEG's bytes as far as its end marker, once its structure has passed its bounds;
// nothing when it is refused. layout receives a PNG's chunk layout. source is a device or bytes.
template <typename Source>
std::optional<QByteArray> readChecked(Source &source, Kind kind, PngChunks::Layout &layout) {
    if (kind == Kind::png) {
        PngChunks::Walk walk(maxDecodedBytes);
        std::optional<QByteArray> bytes = readWalked(source, walk);
        layout = walk.layout();
        return bytes;
    }
    JpegMarkers::Walk walk(maxDecodedBytes);
    return readWalked(source, walk);
}

// The size a header states, once the walk has passed it; nothing when the walk refuses the file or
// the file ends first. Read in small blocks: the header is near the start.
template <typename Walk, typename Stated>
QSize walkedSize(QIODevice &device, Walk &walk, const Stated &stated) {
    constexpr qint64 block = 64 * 1024;
    QByteArray bytes;
    bool atEnd = false;
    for (;;) {
        const typename Walk::State state = walk.advance(bytes, atEnd);
        if (state == Walk::State::refused)
            return {};
        if (const QSize size = stated(); size.isValid() || state != Walk::State::reading)
            return size;
        atEnd = !readMore(device, bytes, block);
    }
}

std::optional<QImage> readWithQt(QIODevice &device, bool upright) {
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(upright);
    if (!withinLimit(reader))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> readWithQt(const QByteArray &bytes, bool upright = false) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readWithQt(buffer, upright);
}

// The turn or mirroring a JPEG's orientation tag asks for, applied as Qt's reader applies it.
QImage turnedUpright(const QByteArray &jpeg, const QImage &image) {
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    const QImageIOHandler::Transformations turn = QImageReader(&buffer, "jpeg").transformation();
    const QImage mirrored = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                           turn.testFlag(QImageIOHandler::TransformationFlip));
    return turn.testFlag(QImageIOHandler::TransformationRotate90)
               ? mirrored.transformed(QTransform().rotate(90))
               : mirrored;
}

// Where only alpha is asked for, a PNG the fast path covers gives its alpha alone.
enum class Wanted { picture, alpha };

// The first picture in the device or bytes, in stored orientation or upright as its orientation
// tag asks; nothing when it cannot be decoded or its structure is refused.
template <typename Source>
std::optional<QImage> decoded(Source &source, bool upright, Wanted wanted = Wanted::picture) {
    applyAllocationLimit();
    const Kind kind = kindOf(source);
    if (kind == Kind::other)
        return readWithQt(source, upright);
    PngChunks::Layout layout;
    const std::optional<QByteArray> bytes = readChecked(source, kind, layout);
    if (!bytes)
        return std::nullopt;
    if (kind == Kind::png) {
        if (std::optional<QImage> image = wanted == Wanted::alpha ? PngDecoder::decodeAlpha(*bytes, layout)
                                                                  : PngDecoder::decode(*bytes, layout))
            return image;
        return readWithQt(*bytes);
    }
    const std::optional<QImage> image = JpegDecoder::decode(*bytes);
    if (!image || !upright)
        return image;
    return turnedUpright(*bytes, *image);
}

QImage decodedOrRefused(std::optional<QImage> image) {
    if (!image)
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    return *std::move(image);
}

} // namespace

QImage load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    return decodedOrRefused(decoded(file, false));
}

QImage load(const QByteArray &data) {
    return decodedOrRefused(decoded(data, false));
}

QImage loadAlpha(const QByteArray &data) {
    return decodedOrRefused(decoded(data, false, Wanted::alpha));
}

Loading::Loading(const QString &path)
    : picture_(made_.get_future().share()), finished_(ran_.get_future().share()), thread_([this, path] {
          run(path);
          ran_.set_value();
      }) {}

Loading::~Loading() {
    thread_.join();
}

std::optional<QImage> Loading::picture() const {
    return picture_.get();
}

const ArrivingRows &Loading::rows() const {
    return *rows_;
}

const std::optional<QImage> &Loading::judged() const {
    finished_.wait();
    return judged_;
}

// A picture made whole: its rows are all in.
void Loading::made(const std::optional<QImage> &picture) {
    if (picture) {
        rows_ = std::make_unique<ArrivingRows>(picture->height());
        rows_->arrive(picture->height());
    }
    made_.set_value(picture);
}

void Loading::run(const QString &path) {
    bool announced = false;
    try {
        applyAllocationLimit();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            made(std::nullopt);
            return;
        }
        const Kind kind = kindOf(file);
        if (kind != Kind::png) {
            made(decoded(file, false));
            return;
        }
        PngChunks::Layout layout;
        const std::optional<QByteArray> bytes = readChecked(file, kind, layout);
        if (!bytes) {
            made(std::nullopt);
            return;
        }
        std::optional<PngDecoder::Progressive> progressive = PngDecoder::Progressive::start(*bytes, layout);
        if (!progressive) {
            made(readWithQt(*bytes));
            return;
        }
        rows_ = std::make_unique<ArrivingRows>(progressive->image().height());
        made_.set_value(progressive->image());
        announced = true;
        if (!progressive->decodeRows(*rows_)) {
            // The rows stop first, so that what waits for them (the encoder's threads, which Qt's
            // reader may also want) is free before the reader runs.
            rows_->fail();
            judged_ = readWithQt(*bytes);
        }
    } catch (...) { // out of memory: the file counts as undecodable
        if (announced) {
            judged_.reset();
            rows_->fail();
        } else {
            made_.set_value(std::nullopt);
        }
    }
}

QSize statedSize(const QString &path) {
    applyAllocationLimit();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    switch (kindOf(file)) {
    case Kind::png: {
        PngChunks::Walk walk(maxDecodedBytes);
        return walkedSize(file, walk, [&] {
            const PngChunks::Header &header = walk.layout().header;
            return header.width > 0 ? QSize(int(header.width), int(header.height)) : QSize();
        });
    }
    case Kind::jpeg: {
        JpegMarkers::Walk walk(maxDecodedBytes);
        return walkedSize(file, walk, [&] {
            const JpegMarkers::Frame &frame = walk.frame();
            return frame.components > 0 ? QSize(frame.width, frame.height) : QSize();
        });
    }
    case Kind::other:
        break;
    }
    return QImageReader(path).size();
}

std::optional<QImage> thumbnail(const QString &path, int maxPixel) {
    if (maxPixel < 1)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QImage> image = decoded(file, true);
    if (!image)
        return std::nullopt;
    // Reduced in full colour, so that a palette image is not dithered onto a fixed palette.
    const QSize size = image->size().scaled(maxPixel, maxPixel, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return SmoothScaling::scaled(*image, size);
}

void writePNG(const QImage &image, const QString &path) {
    writePNG(
        image, [](int, int) {}, path);
}

std::future<void> writePNGCommitting(const QImage &surface,
                                     const std::function<void(int first, int last)> &paintRows,
                                     const QString &path) {
    // Written while it is encoded; the file appears under its name only once it is complete. A
    // failure to write still lets the picture be painted to the end, so that a failure to paint
    // it is the one reported, as when the file was written after encoding.
    std::shared_ptr<FileSystem::ReplacingFile> file;
    try {
        file = std::make_shared<FileSystem::ReplacingFile>(path);
    } catch (const FileError &) {
    }
    bool writing = bool(file);
    const bool encoded = PngEncoder::encode(surface, paintRows, [&](QByteArrayView bytes) {
        try {
            if (writing)
                file->append(bytes);
        } catch (const FileError &) {
            writing = false;
        }
    });
    if (!encoded || !writing)
        throw ImageFileError(ImageFileError::Case::cannotWrite);
    const auto commit = [file] {
        try {
            file->commit();
        } catch (const FileError &) {
            throw ImageFileError(ImageFileError::Case::cannotWrite);
        }
    };
    try {
        return std::async(std::launch::async, commit);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, commit); // no thread to spare: committed in get()
    }
}

void writePNG(const QImage &surface, const std::function<void(int first, int last)> &paintRows,
              const QString &path) {
    writePNGCommitting(surface, paintRows, path).get();
}

} // namespace ImageFile
