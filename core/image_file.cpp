// SPDX-License-Identifier: MIT
#include "image_file.h"

#include "file_system.h"
#include "png_encoder.h"
#include "smooth_scaling.h"

#include <QBuffer>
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

QImage decode(QImageReader &reader) {
    applyAllocationLimit();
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
    QImageReader reader(path);
    return decode(reader);
}

QImage load(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader);
}

std::optional<QImage> thumbnail(const QString &path, int maxPixel) {
    if (maxPixel < 1)
        return std::nullopt;
    applyAllocationLimit();
    QImageReader reader(path);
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
    writePNG(
        image, [](int, int) {}, path);
}

void writePNG(const QImage &surface, const std::function<void(int first, int last)> &paintRows,
              const QString &path) {
    const QByteArray png = PngEncoder::encode(surface, paintRows);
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
