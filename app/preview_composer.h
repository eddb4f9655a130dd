// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "compose_settings.h"
#include "pixel_size.h"
#include "screen_crop.h"

#include <QImage>

// Composes the live preview, keeping what does not change between drag updates; the pictures are
// the ones Composer makes from the same inputs.
class PreviewComposer {
public:
    QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                   const ComposeSettings &settings, const ScreenCrop &crop, double scale);
    QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                         const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas);
};
