// SPDX-License-Identifier: MIT
#pragma once

#include "arriving_rows.h"
#include "error.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

enum class ImageFileErrorCase { cannotDecode, cannotWrite };

class ImageFileError : public CaseError<ImageFileErrorCase> {
public:
    explicit ImageFileError(Case errorCase);
};

// Every image that enters or leaves the program passes through here.
namespace ImageFile {

// The largest decoded image accepted, in bytes of 32-bit pixels; larger ones are refused.
inline constexpr qint64 maxDecodedBytes = qint64(512) * 1024 * 1024;

// First image of the file or bytes, as stored (no colour conversion, no orientation applied).
// Throws ImageFileError::Case::cannotDecode.
QImage load(const QString &path);
QImage load(const QByteArray &data);
// For work that reads only alpha: what load() gives, or for a PNG of the kinds screenshots and
// bezels are, its alpha alone as 8-bit alpha (the same alpha, without storing its pixels).
QImage loadAlpha(const QByteArray &data);
// The size the file's header states, read without decoding a pixel; invalid when it states none
// or the file cannot be read. PNG and JPEG headers are read here, other formats by Qt's reader
// (whose first use in a process looks up Qt's format plugins, several milliseconds).
QSize statedSize(const QString &path);

// A file loading on a thread of its own, whose picture is used while its rows still arrive: a PNG
// the fast decoder covers is made before its rows are decoded, any other file once it is whole.
// Loads as load() does; the destructor waits for the thread.
class Loading {
public:
    explicit Loading(const QString &path);
    ~Loading();
    Loading(const Loading &) = delete;
    Loading &operator=(const Loading &) = delete;

    // Waits until the picture is made; nothing when the file cannot be decoded.
    std::optional<QImage> picture() const;
    // How far the picture's rows are in; once picture() has given one.
    const ArrivingRows &rows() const;
    // When the rows stopped arriving (the fast decode gave up part way): what Qt's reader makes
    // of the file instead, nothing when it cannot decode it either. Waits for the reader.
    const std::optional<QImage> &judged() const;

private:
    void run(const QString &path);
    void made(const std::optional<QImage> &picture);

    std::promise<std::optional<QImage>> made_;
    std::shared_future<std::optional<QImage>> picture_;
    std::unique_ptr<ArrivingRows> rows_;
    std::optional<QImage> judged_;
    std::promise<void> ran_;
    std::shared_future<void> finished_;
    std::thread thread_;
};

// Upright preview whose longer side is at most maxPixel; nothing when the file is unreadable.
std::optional<QImage> thumbnail(const QString &path, int maxPixel);
// Writes a PNG atomically, replacing an existing file. Throws ImageFileError::Case::cannotWrite.
void writePNG(const QImage &image, const QString &path);
// The same for a picture painted band by band while it is encoded (see PngEncoder); whatever
// paintRows throws passes through, and then nothing is written.
void writePNG(const QImage &surface, const std::function<void(int first, int last)> &paintRows,
              const QString &path);
// The same, returning once the file is written: it is synced and put in place on a thread of its
// own, so that the caller can hand back the pictures it painted from while the disk is waited for.
// The future's get() waits for that and throws what writePNG throws; once it returns, the file is
// in place.
std::future<void> writePNGCommitting(const QImage &surface,
                                     const std::function<void(int first, int last)> &paintRows,
                                     const QString &path);

} // namespace ImageFile
