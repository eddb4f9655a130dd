// SPDX-License-Identifier: MIT
#include "image_file.h"

#include "file_system.h"
#include "jpeg_markers.h"
#include "png_chunks.h"
#include "png_encoder.h"
#include "smooth_scaling.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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
// pixel memory is taken.
bool withinLimit(QImageReader &reader) {
    const QSize size = reader.size();
    if (!size.isValid())
        return true;
    return qint64(size.width()) * qint64(size.height()) * 4 <= maxDecodedBytes;
}

// Appends the next block of the device to bytes; false when nothing more came.
bool readMore(QIODevice &device, QByteArray &bytes) {
    constexpr qint64 block = qint64(4) * 1024 * 1024;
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
    if (!device.isSequential())
        bytes.reserve(qBound<qint64>(0, device.size(), upFront));
    bool atEnd = false;
    for (;;) {
        const typename Walk::State state = walk.advance(bytes, atEnd);
        if (state != Walk::State::reading)
            return state == Walk::State::complete ? std::optional(bytes) : std::nullopt;
        atEnd = !readMore(device, bytes);
    }
}

// What Qt's reader reads: a PNG's or JPEG's bytes up to its end marker once its structure has
// passed its bounds, any other file straight from the device.
class Source {
public:
    explicit Source(QIODevice &device) : device_(&device) {
        const QByteArray head = device.peek(PngChunks::signature.size());
        std::optional<QByteArray> checked;
        if (head.startsWith(PngChunks::signature)) {
            PngChunks::Walk walk(maxDecodedBytes);
            checked = readWalked(device, walk);
        } else if (head.startsWith("\xff\xd8")) {
            JpegMarkers::Walk walk(maxDecodedBytes);
            checked = readWalked(device, walk);
        } else {
            return;
        }
        if (!checked) {
            device_ = nullptr;
            return;
        }
        checked_.setData(*checked);
        checked_.open(QIODevice::ReadOnly);
        device_ = &checked_;
    }
    // Nothing when the file was refused.
    QIODevice *device() const { return device_; }

private:
    QIODevice *device_;
    QBuffer checked_;
};

QImage decode(QIODevice &device) {
    applyAllocationLimit();
    const Source source(device);
    if (!source.device())
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    QImageReader reader(source.device());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!withinLimit(reader))
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    QImage image = reader.read();
    if (image.isNull())
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    return image;
}

} // namespace

QImage load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    return decode(file);
}

QImage load(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer);
}

std::optional<QImage> thumbnail(const QString &path, int maxPixel) {
    if (maxPixel < 1)
        return std::nullopt;
    applyAllocationLimit();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const Source source(file);
    if (!source.device())
        return std::nullopt;
    QImageReader reader(source.device());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || !withinLimit(reader))
        return std::nullopt;
    const auto limited = [maxPixel](QSize from) {
        return from.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    };
    // The reader reduces in the stored layout, which dithers a palette image onto a fixed palette;
    // such images are decoded whole and reduced in full colour. The scaled size is in stored
    // orientation; the longer side stays the longer one after the orientation tag turns the
    // picture, so the limit holds either way.
    const bool readerScales = SmoothScaling::isFullColour(reader.imageFormat());
    if (readerScales)
        reader.setScaledSize(limited(size));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (!readerScales)
        image = SmoothScaling::scaled(image, limited(image.size()));
    return image;
}

void writePNG(const QImage &image, const QString &path) {
    const QByteArray png = PngEncoder::encode(image);
    if (png.isEmpty())
        throw ImageFileError(ImageFileError::Case::cannotWrite);
    // The file appears under its name only once it is complete.
    try {
        FileSystem::writeAtomically(path, png);
    } catch (const FileError &) {
        throw ImageFileError(ImageFileError::Case::cannotWrite);
    }
}

} // namespace ImageFile
