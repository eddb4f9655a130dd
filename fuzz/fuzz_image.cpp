// SPDX-License-Identifier: MIT
// Image loading and screen-area detection: any bytes either decode or fail with the loader's
// error, and any decoded image either yields a screen area inside it or the detector's error.
// The same bytes as a file loading on a thread of its own, whose picture is handed out while its
// rows arrive, end as the bytes loaded whole do: the same picture, or none. Loaded for their
// alpha alone, as an import loads them, they decode when the picture does and give the detector
// the same answer.
#include "bezel_detector.h"
#include "fuzz_support.h"
#include "image_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <variant>

namespace {

QTemporaryDir *scratch = nullptr;

// The screen area detected in the image, or the detector's refusal.
std::variant<Aperture, BezelDetectorError::Case> detected(const QImage &image) {
    try {
        return BezelDetector::detect(image);
    } catch (const BezelDetectorError &error) {
        return error.errorCase();
    }
}

// What loading the bytes as a file on its own thread ends with.
std::optional<QImage> loadedOnItsThread(const QByteArray &bytes) {
    const QString path = scratch->filePath(QStringLiteral("input"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fuzz::broken("the scratch file takes the input");
    file.close();
    const ImageFile::Loading loading(path);
    const std::optional<QImage> picture = loading.picture();
    if (picture && !loading.rows().awaitAll())
        return loading.judged();
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // The JPEG reader is a plugin, found through the application object.
    static QCoreApplication application(*argc, *argv);
    static QTemporaryDir dir;
    scratch = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = Fuzz::bytes(data, size);
    std::optional<QImage> whole;
    try {
        whole = ImageFile::load(bytes);
    } catch (const ImageFileError &) {
    }
    const std::optional<QImage> threaded = loadedOnItsThread(bytes);
    if (threaded.has_value() != whole.has_value() || (whole && !Fuzz::sameImage(*threaded, *whole)))
        Fuzz::broken("a file loading on its own thread ends as the bytes loaded whole");
    std::optional<QImage> alpha;
    try {
        alpha = ImageFile::loadAlpha(bytes);
    } catch (const ImageFileError &) {
    }
    if (alpha.has_value() != whole.has_value())
        Fuzz::broken("the bytes loaded for their alpha decode when the picture does");
    if (!whole)
        return 0;
    const QImage &image = *whole;
    if (image.isNull() || qint64(image.width()) * image.height() * 4 > ImageFile::maxDecodedBytes)
        Fuzz::broken("a decoded image has pixels, within the decode limit");
    const auto found = detected(image);
    if (const Aperture *aperture = std::get_if<Aperture>(&found))
        if (aperture->x < 0 || aperture->y < 0 || aperture->width <= 0 || aperture->height <= 0 ||
            aperture->x + aperture->width > image.width() || aperture->y + aperture->height > image.height())
            Fuzz::broken("a detected screen area lies inside the image");
    if (detected(*alpha) != found)
        Fuzz::broken("the alpha alone gives the detector the picture's answer");
    return 0;
}
