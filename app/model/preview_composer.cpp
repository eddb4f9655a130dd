// SPDX-License-Identifier: MIT
#include "model/preview_composer.h"

#include "composer.h"

#include <QColorSpace>

// Hands both kinds of compose call on to Composer, after passing the screenshot and the bezel
// image through a one-entry cache each. An image without a valid colour space, or already in sRGB,
// comes back as it is and leaves the cache alone; another is converted when its key differs from
// the held source. The result refers to the caller's image or to the cache, so use it before
// either changes.
const QImage &PreviewComposer::Converted::of(const QImage &image) {
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return image;
    // Images are never modified once made, so the cache key names the pixels.
    if (source.isNull() || source.cacheKey() != image.cacheKey()) {
        srgb = image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
        source = image;
    }
    return srgb;
}

QImage PreviewComposer::compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                                const ComposeSettings &settings, const ScreenCrop &crop, double scale) {
    return Composer::compose(screenshot_.of(screenshot), bezel, bezelImage_.of(bezelImage), settings, crop,
                             scale);
}

QImage PreviewComposer::composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                                      const ComposeSettings &settings, const ScreenCrop &crop,
                                      PixelSize canvas) {
    return Composer::composeFitted(screenshot_.of(screenshot), bezel, bezelImage_.of(bezelImage), settings,
                                   crop, canvas);
}
