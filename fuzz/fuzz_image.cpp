// SPDX-License-Identifier: MIT
// Image loading and screen-area detection: any bytes either decode or fail with the loader's
// error, and any decoded image either yields a screen area inside it or the detector's error.
#include "bezel_detector.h"
#include "fuzz_support.h"
#include "image_file.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // The JPEG reader is a plugin, found through the application object.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QImage image;
    try {
        image = ImageFile::load(Fuzz::bytes(data, size));
    } catch (const ImageFileError &) {
        return 0;
    }
    if (image.isNull() || qint64(image.width()) * image.height() * 4 > ImageFile::maxDecodedBytes)
        Fuzz::broken("a decoded image has pixels, within the decode limit");
    try {
        const Aperture aperture = BezelDetector::detect(image);
        if (aperture.x < 0 || aperture.y < 0 || aperture.width <= 0 || aperture.height <= 0 ||
            aperture.x + aperture.width > image.width() || aperture.y + aperture.height > image.height())
            Fuzz::broken("a detected screen area lies inside the image");
    } catch (const BezelDetectorError &) {
    }
    return 0;
}
