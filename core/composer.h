// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "compose_settings.h"
#include "error.h"
#include "pixel_size.h"
#include "screen_crop.h"

#include <QImage>
#include <optional>

enum class ComposeErrorCase { contextCreationFailed, imageCreationFailed };

class ComposeError : public CaseError<ComposeErrorCase> {
public:
    explicit ComposeError(Case errorCase);
};

// Renders background, clipped screenshot and bezel into a new sRGB image.
// bezel is the record already turned to the wanted orientation, bezelImage the matching image.
namespace Composer {

PixelSize outputSize(const Bezel &bezel, double scale);

// At the bezel's own size times scale, premultiplied ARGB, transparent where nothing is painted.
QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
               const ComposeSettings &settings, const ScreenCrop &crop, double scale);

// On a canvas, the device centred; opaque (RGB32), white where nothing is painted.
QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                     const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas);

// The written picture of both the command line and the window: on the canvas when there is one,
// else at the bezel's own size.
QImage composeForExport(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                        const ComposeSettings &settings, const ScreenCrop &crop,
                        const std::optional<PixelSize> &canvas);

} // namespace Composer
