// SPDX-License-Identifier: MIT
#include "preview_composer.h"

#include "composer.h"

// Passes both kinds of preview request on to Composer with the arguments unchanged, keeping no
// state between calls.
QImage PreviewComposer::compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                                const ComposeSettings &settings, const ScreenCrop &crop, double scale) {
    return Composer::compose(screenshot, bezel, bezelImage, settings, crop, scale);
}

// Takes the canvas size in pixels where compose takes a scale factor; the other inputs are the
// same.
QImage PreviewComposer::composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                                      const ComposeSettings &settings, const ScreenCrop &crop,
                                      PixelSize canvas) {
    return Composer::composeFitted(screenshot, bezel, bezelImage, settings, crop, canvas);
}
