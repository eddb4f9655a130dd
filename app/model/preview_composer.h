// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "compose_settings.h"
#include "pixel_size.h"
#include "screen_crop.h"

#include <QImage>

// Composes the live preview. Between drag updates only the crop changes, so the screenshot and
// the bezel image are converted to sRGB once and reused; Composer then draws exactly the picture
// it would draw from the images as loaded.
class PreviewComposer {
public:
    QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                   const ComposeSettings &settings, const ScreenCrop &crop, double scale);
    QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                         const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas);

private:
    // One source image and its sRGB form.
    struct Converted {
        QImage source;
        QImage srgb;

        const QImage &of(const QImage &image);
    };

    Converted screenshot_;
    Converted bezelImage_;
};
