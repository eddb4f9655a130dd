// SPDX-License-Identifier: MIT
#pragma once

#include "arriving_rows.h"
#include "bezel.h"
#include "compose_settings.h"
#include "error.h"
#include "pixel_size.h"
#include "screen_crop.h"

#include <QImage>
#include <functional>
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

// A composition not painted yet: surface is allocated and paintRows(first, last) paints rows
// [first, last) of it and no other row, so bands of rows can be painted on several threads at
// once, each by the thread that goes on to encode them. Painting every row gives the picture
// compose() or composeFitted() returns. paintRows throws ComposeError; nothing but paintRows may
// write to surface.
struct Composition {
    QImage surface;
    std::function<void(int first, int last)> paintRows;
};

// The compositions of compose() and composeFitted(), unpainted. Failures to make the surface are
// thrown here, as by those two. With screenshotRows, the screenshot's rows are still arriving:
// each band waits for the rows it draws, and throws ArrivingRows::Failed when they will not come.
Composition prepare(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                    const ComposeSettings &settings, const ScreenCrop &crop, double scale,
                    const ArrivingRows *screenshotRows = nullptr);
Composition prepareFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                          const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas,
                          const ArrivingRows *screenshotRows = nullptr);

// At the bezel's own size times scale, premultiplied ARGB, transparent where nothing is painted.
QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
               const ComposeSettings &settings, const ScreenCrop &crop, double scale);

// On a canvas, the device centred; opaque (RGB32), white where nothing is painted.
QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                     const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas);

// The written picture of both the command line and the window, unpainted for painting while it is
// encoded: on the canvas when there is one, else at the bezel's own size.
Composition prepareForExport(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                             const ComposeSettings &settings, const ScreenCrop &crop,
                             const std::optional<PixelSize> &canvas,
                             const ArrivingRows *screenshotRows = nullptr);

} // namespace Composer
