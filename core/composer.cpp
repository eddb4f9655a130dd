// SPDX-License-Identifier: MIT
#include "composer.h"

#include "band_outline.h"
#include "huge_pages.h"
#include "smooth_scaling.h"
#include "thread_budget.h"

#include <QColorSpace>
#include <QPainter>
#include <QTransform>
#include <climits>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

ComposeError::ComposeError(Case errorCase)
    : CaseError(errorCase, QStringLiteral("合成用のグラフィックスコンテキストを作れませんでした")) {}

namespace Composer {

namespace {

// Below this the painter's bilinear sampling skips source pixels and the picture aliases.
constexpr double smallestDirectScale = 0.5;
// Smaller bands are not worth a thread.
constexpr qint64 smallestBandPixels = 256 * 1024;

// QPainter draws the numbers it is given; a picture in another colour space (a Display P3
// screenshot, say) must be converted first or its colours shift.
bool isSrgb(const QImage &image) {
    const QColorSpace space = image.colorSpace();
    return !space.isValid() || space == QColorSpace(QColorSpace::SRgb);
}

QImage inSrgb(const QImage &image) {
    return isSrgb(image) ? image : image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
}

// The size an image drawn into target under transform is resampled to first, for high quality:
// strong reductions are, with an area-averaging filter, since the painter's sampling would alias
// them. Nothing when it is drawn as it is.
std::optional<QSize> reducedSize(const QImage &image, const QRectF &target, const QTransform &transform) {
    const QSizeF device(target.width() * std::abs(transform.m11()),
                        target.height() * std::abs(transform.m22()));
    const double reduction = std::min(device.width() / image.width(), device.height() / image.height());
    if (reduction >= smallestDirectScale || device.width() < 1 || device.height() < 1)
        return std::nullopt;
    return QSize(std::max(1, int(std::lround(device.width()))),
                 std::max(1, int(std::lround(device.height()))));
}

QImage drawable(const QImage &image, const QRectF &target, const QTransform &transform) {
    const std::optional<QSize> size = reducedSize(image, target, transform);
    return size ? SmoothScaling::scaled(image, *size) : image;
}

void prepare(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The picture is described turning clockwise from left-to-right with y up; in Qt's y-down
// painter the same line runs from (mx - cL, my - sL) to (mx + cL, my + sL), and its two ends
// pass through the extreme corners of rect.
QLinearGradient linearGradient(const BackgroundStyle::Gradient &gradient, const QRectF &rect) {
    const double theta = gradient.angleDegrees * 3.141592653589793 / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    const double half = (std::abs(c) * rect.width() + std::abs(s) * rect.height()) * 0.5;
    const QPointF middle = rect.center();
    QLinearGradient linear(middle - QPointF(c * half, s * half), middle + QPointF(c * half, s * half));
    linear.setSpread(QGradient::PadSpread);
    // Components, not premultiplied colours, are interpolated: colours keep straight alpha.
    linear.setInterpolationMode(QGradient::ComponentInterpolation);
    linear.setColorAt(0, gradient.start.color());
    linear.setColorAt(1, gradient.end.color());
    return linear;
}

void drawBackground(QPainter &painter, const BackgroundStyle &style, const QRectF &rect) {
    if (const auto *solid = std::get_if<BackgroundStyle::Solid>(&style.value))
        painter.fillRect(rect, solid->color.color());
    else if (const auto *gradient = std::get_if<BackgroundStyle::Gradient>(&style.value))
        painter.fillRect(rect, linearGradient(*gradient, rect));
}

// Everything one composition paints, worked out once so that each band only paints: the images
// are in sRGB and already reduced where needed.
struct Plan {
    QSize size;
    QImage::Format format = QImage::Format_RGB32;
    QColor fill;
    BackgroundStyle background;
    QTransform backgroundTransform; // painter transform and rectangle of the background
    QRectF backgroundRect;
    QTransform deviceTransform; // from bezel-image pixels, y down, to the surface
    double bezelHeight = 0;
    Aperture aperture;
    QImage screenshot; // null when there is nothing to draw
    QRectF screenshotRect;
    const ArrivingRows *screenshotRows = nullptr; // set while the screenshot's rows still arrive
    QImage bezelImage;
    QRectF bezelRect;
};

// Everything in bezel-image pixels, y down: the screen rectangle is the aperture itself.
void planDevice(Plan &plan, const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                const ScreenCrop &crop, const ArrivingRows *screenshotRows) {
    const Aperture &a = bezel.aperture;
    const QRectF screen(a.x, a.y, a.width, a.height);
    plan.bezelHeight = double(bezel.imageHeight);
    plan.aperture = a;
    plan.screenshotRows = screenshotRows;
    if (!screenshot.isNull()) {
        const double sw = screenshot.width(), sh = screenshot.height();
        const ScreenCrop c = crop.clamped(sw, sh, screen.width(), screen.height());
        const double k = std::max(screen.width() / sw, screen.height() / sh) * c.zoom;
        const QSizeF drawn(sw * k, sh * k);
        // Positive offsets move the picture right and down.
        const QPointF centre(screen.center().x() + screen.width() * c.offsetX,
                             screen.center().y() + screen.height() * c.offsetY);
        if (drawn.width() > 0 && drawn.height() > 0) {
            plan.screenshotRect = QRectF(centre - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
            // Converting or reducing the screenshot reads all of it, and so does the painter's own
            // conversion of any format but opaque RGB (it premultiplies straight alpha up front):
            // those wait for the last row here.
            const bool direct = isSrgb(screenshot) && screenshot.format() == QImage::Format_RGB32 &&
                                !reducedSize(screenshot, plan.screenshotRect, plan.deviceTransform);
            if (screenshotRows && !direct) {
                screenshotRows->await(screenshot.height());
                plan.screenshotRows = nullptr;
            }
            plan.screenshot = drawable(inSrgb(screenshot), plan.screenshotRect, plan.deviceTransform);
        }
    }
    if (!bezelImage.isNull()) {
        plan.bezelRect = QRectF(0, 0, double(bezel.imageWidth), plan.bezelHeight);
        plan.bezelImage = drawable(inSrgb(bezelImage), plan.bezelRect, plan.deviceTransform);
    }
}

void drawDevice(QPainter &painter, const Plan &plan, int first, int last) {
    const Aperture &a = plan.aperture;
    painter.save();
    // Each band builds its own outline: a shared path caches its bounds lazily, which threads may
    // not share.
    painter.setClipPath(BandOutline::forRows(a.clipPath(), plan.deviceTransform, first, last),
                        Qt::IntersectClip);
    painter.fillRect(QRectF(a.x, a.y, a.width, a.height), Qt::black);
    if (!plan.screenshot.isNull())
        painter.drawImage(plan.screenshotRect, plan.screenshot);
    painter.restore();
    if (!plan.bezelImage.isNull())
        painter.drawImage(plan.bezelRect, plan.bezelImage);
}

// Waits for the screenshot's rows that painting the surface's rows above last reads: those the
// painter's bilinear sampling reaches from the last row's centre, and two more for its rounding.
// The surface's last band waits for every row, also those it does not draw: a picture whose end
// does not decode is refused as before.
void awaitScreenshotRows(const Plan &plan, int last) {
    if (last >= plan.size.height()) {
        if (!plan.screenshotRows->awaitAll())
            throw ArrivingRows::Failed();
    } else if (!plan.screenshot.isNull()) {
        const double bottom = plan.deviceTransform.inverted().map(QPointF(0, last)).y();
        const double v =
            (bottom - plan.screenshotRect.top()) / plan.screenshotRect.height() * plan.screenshot.height();
        plan.screenshotRows->await(int(std::clamp(std::ceil(v) + 2, 0.0, double(plan.screenshot.height()))));
    }
}

// Paints rows [first, last) of the surface whose pixels start at bits. Every band paints through
// its own image and painter over the shared pixels, clipped to its rows: whole rows keep every
// span of the whole picture, so the pixels are those of painting it in one go.
void paintRows(const Plan &plan, uchar *bits, qsizetype bytesPerLine, int first, int last) {
    if (first >= last)
        return;
    if (plan.screenshotRows)
        awaitScreenshotRows(plan, last);
    const int width = plan.size.width();
    QImage(bits + first * bytesPerLine, width, last - first, bytesPerLine, plan.format).fill(plan.fill);
    QImage target(bits, width, plan.size.height(), bytesPerLine, plan.format);
    QPainter painter;
    if (!painter.begin(&target))
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    if (first > 0 || last < plan.size.height())
        painter.setClipRect(QRect(0, first, width, last - first));
    painter.setWorldTransform(plan.backgroundTransform);
    prepare(painter);
    drawBackground(painter, plan.background, plan.backgroundRect);
    painter.setWorldTransform(plan.deviceTransform);
    drawDevice(painter, plan, first, last);
    if (!painter.end())
        throw ComposeError(ComposeError::Case::imageCreationFailed);
}

// An sRGB surface of the given layout, not yet painted, or contextCreationFailed.
QImage surface(PixelSize size, QImage::Format format) {
    if (size.width < 1 || size.height < 1 || size.width > INT_MAX || size.height > INT_MAX)
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    QImage image = HugePages::image(QSize(int(size.width), int(size.height)), format);
    if (image.isNull())
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

Composition unpainted(const Plan &plan) {
    Composition result{surface({plan.size.width(), plan.size.height()}, plan.format), {}};
    uchar *bits = result.surface.bits();
    const qsizetype bytesPerLine = result.surface.bytesPerLine();
    result.paintRows = [plan, bits, bytesPerLine](int first, int last) {
        paintRows(plan, bits, bytesPerLine, first, last);
    };
    return result;
}

// Large pictures are painted in bands on the thread budget, which gives the pixels of one pass; a
// failure is the topmost failing band's, as in one pass.
QImage painted(const Composition &unpainted) {
    const int height = unpainted.surface.height();
    const qint64 pixels = qint64(unpainted.surface.width()) * height;
    const int bands = int(
        std::clamp<qint64>(pixels / smallestBandPixels, 1, std::min(height, 4 * ThreadBudget::threads())));
    if (bands == 1) {
        unpainted.paintRows(0, height);
        return unpainted.surface;
    }
    std::vector<std::exception_ptr> failures(static_cast<size_t>(bands));
    const auto rowOf = [&](qsizetype band) { return int(qint64(height) * band / bands); };
    ThreadBudget::inOrder(
        bands, [](qsizetype) { return 0; }, 0,
        [&](qsizetype band) {
            try {
                unpainted.paintRows(rowOf(band), rowOf(band + 1));
            } catch (...) {
                failures[size_t(band)] = std::current_exception();
            }
        },
        [&](qsizetype band) {
            if (failures[size_t(band)])
                std::rethrow_exception(failures[size_t(band)]);
        });
    return unpainted.surface;
}

} // namespace

PixelSize outputSize(const Bezel &bezel, double scale) {
    const double s = scale >= 0.01 ? scale : 0.01; // also catches NaN
    const qint64 width = std::llround(double(bezel.imageWidth) * s);
    const qint64 height = std::llround(double(bezel.imageHeight) * s);
    return {std::max<qint64>(width, 1), std::max<qint64>(height, 1)};
}

Composition prepare(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                    const ComposeSettings &settings, const ScreenCrop &crop, double scale,
                    const ArrivingRows *screenshotRows) {
    const PixelSize size = outputSize(bezel, scale);
    if (size.width > INT_MAX || size.height > INT_MAX)
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    Plan plan;
    plan.size = QSize(int(size.width), int(size.height));
    plan.format = QImage::Format_ARGB32_Premultiplied;
    plan.fill = Qt::transparent;
    plan.background = settings.background;
    const double bw = double(bezel.imageWidth), bh = double(bezel.imageHeight);
    plan.backgroundTransform = QTransform().scale(double(size.width) / bw, double(size.height) / bh);
    plan.backgroundRect = QRectF(0, 0, bw, bh);
    plan.deviceTransform = plan.backgroundTransform;
    planDevice(plan, screenshot, bezel, bezelImage, crop, screenshotRows);
    return unpainted(plan);
}

Composition prepareFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                          const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas,
                          const ArrivingRows *screenshotRows) {
    if (canvas.width < 1 || canvas.height < 1 || canvas.width > INT_MAX || canvas.height > INT_MAX)
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    Plan plan;
    plan.size = QSize(int(canvas.width), int(canvas.height));
    plan.format = QImage::Format_RGB32;
    plan.fill = Qt::white;
    plan.background = settings.background;
    const double w = double(canvas.width), h = double(canvas.height);
    plan.backgroundRect = QRectF(0, 0, w, h);
    const double bw = double(bezel.imageWidth), bh = double(bezel.imageHeight);
    const double s = std::min(w / bw, h / bh);
    plan.deviceTransform = QTransform().translate((w - bw * s) / 2, (h - bh * s) / 2).scale(s, s);
    planDevice(plan, screenshot, bezel, bezelImage, crop, screenshotRows);
    return unpainted(plan);
}

QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
               const ComposeSettings &settings, const ScreenCrop &crop, double scale) {
    return painted(prepare(screenshot, bezel, bezelImage, settings, crop, scale));
}

QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                     const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas) {
    return painted(prepareFitted(screenshot, bezel, bezelImage, settings, crop, canvas));
}

Composition prepareForExport(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                             const ComposeSettings &settings, const ScreenCrop &crop,
                             const std::optional<PixelSize> &canvas, const ArrivingRows *screenshotRows) {
    return canvas ? prepareFitted(screenshot, bezel, bezelImage, settings, crop, *canvas, screenshotRows)
                  : prepare(screenshot, bezel, bezelImage, settings, crop, 1, screenshotRows);
}

} // namespace Composer
