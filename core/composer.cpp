// SPDX-License-Identifier: MIT
#include "composer.h"

#include "smooth_scaling.h"

#include <QColorSpace>
#include <QPainter>
#include <QTransform>
#include <cmath>

ComposeError::ComposeError(Case errorCase)
    : CaseError(errorCase, QStringLiteral("合成用のグラフィックスコンテキストを作れませんでした")) {}

namespace Composer {

namespace {

// Below this the painter's bilinear sampling skips source pixels and the picture aliases.
constexpr double smallestDirectScale = 0.5;

// QPainter draws the numbers it is given; a picture in another colour space (a Display P3
// screenshot, say) must be converted first or its colours shift.
QImage inSrgb(const QImage &image) {
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return image;
    return image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
}

// Draws image into target (painter coordinates) with high quality; strong reductions are
// resampled first with an area-averaging filter.
void drawSmoothly(QPainter &painter, const QImage &image, const QRectF &target) {
    const QTransform &transform = painter.worldTransform();
    const QSizeF device(target.width() * std::abs(transform.m11()),
                        target.height() * std::abs(transform.m22()));
    const double reduction = std::min(device.width() / image.width(), device.height() / image.height());
    if (reduction >= smallestDirectScale || device.width() < 1 || device.height() < 1) {
        painter.drawImage(target, image);
        return;
    }
    const QSize size(std::max(1, int(std::lround(device.width()))),
                     std::max(1, int(std::lround(device.height()))));
    painter.drawImage(target, SmoothScaling::scaled(image, size));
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

// Everything in bezel-image pixels, y down: the screen rectangle is the aperture itself.
void drawDevice(QPainter &painter, const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                const ScreenCrop &crop) {
    const double bw = double(bezel.imageWidth), bh = double(bezel.imageHeight);
    const Aperture &a = bezel.aperture;
    const QRectF screen(a.x, a.y, a.width, a.height);

    painter.save();
    painter.setClipPath(a.clipPath());
    painter.fillRect(screen, Qt::black);
    if (!screenshot.isNull()) {
        const double sw = screenshot.width(), sh = screenshot.height();
        const ScreenCrop c = crop.clamped(sw, sh, screen.width(), screen.height());
        const double k = std::max(screen.width() / sw, screen.height() / sh) * c.zoom;
        const QSizeF drawn(sw * k, sh * k);
        // Positive offsets move the picture right and down.
        const QPointF centre(screen.center().x() + screen.width() * c.offsetX,
                             screen.center().y() + screen.height() * c.offsetY);
        if (drawn.width() > 0 && drawn.height() > 0)
            drawSmoothly(painter, inSrgb(screenshot),
                         QRectF(centre - QPointF(drawn.width() / 2, drawn.height() / 2), drawn));
    }
    painter.restore();
    if (!bezelImage.isNull())
        drawSmoothly(painter, inSrgb(bezelImage), QRectF(0, 0, bw, bh));
}

// An sRGB surface of the given layout, or contextCreationFailed.
QImage surface(PixelSize size, QImage::Format format, const QColor &fill) {
    if (size.width < 1 || size.height < 1 || size.width > INT_MAX || size.height > INT_MAX)
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    QImage image(int(size.width), int(size.height), format);
    if (image.isNull())
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    image.fill(fill);
    return image;
}

void finish(QPainter &painter) {
    if (!painter.end())
        throw ComposeError(ComposeError::Case::imageCreationFailed);
}

} // namespace

PixelSize outputSize(const Bezel &bezel, double scale) {
    const double s = scale >= 0.01 ? scale : 0.01; // also catches NaN
    const qint64 width = std::llround(double(bezel.imageWidth) * s);
    const qint64 height = std::llround(double(bezel.imageHeight) * s);
    return {std::max<qint64>(width, 1), std::max<qint64>(height, 1)};
}

QImage compose(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
               const ComposeSettings &settings, const ScreenCrop &crop, double scale) {
    const PixelSize size = outputSize(bezel, scale);
    QImage image = surface(size, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    QPainter painter;
    if (!painter.begin(&image))
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    const double bw = double(bezel.imageWidth), bh = double(bezel.imageHeight);
    painter.scale(double(size.width) / bw, double(size.height) / bh);
    prepare(painter);
    drawBackground(painter, settings.background, QRectF(0, 0, bw, bh));
    drawDevice(painter, screenshot, bezel, bezelImage, crop);
    finish(painter);
    return image;
}

QImage composeFitted(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                     const ComposeSettings &settings, const ScreenCrop &crop, PixelSize canvas) {
    QImage image = surface(canvas, QImage::Format_RGB32, Qt::white);
    QPainter painter;
    if (!painter.begin(&image))
        throw ComposeError(ComposeError::Case::contextCreationFailed);
    prepare(painter);
    const double w = double(canvas.width), h = double(canvas.height);
    drawBackground(painter, settings.background, QRectF(0, 0, w, h));
    const double bw = double(bezel.imageWidth), bh = double(bezel.imageHeight);
    const double s = std::min(w / bw, h / bh);
    painter.translate((w - bw * s) / 2, (h - bh * s) / 2);
    painter.scale(s, s);
    drawDevice(painter, screenshot, bezel, bezelImage, crop);
    finish(painter);
    return image;
}

QImage composeForExport(const QImage &screenshot, const Bezel &bezel, const QImage &bezelImage,
                        const ComposeSettings &settings, const ScreenCrop &crop,
                        const std::optional<PixelSize> &canvas) {
    return canvas ? composeFitted(screenshot, bezel, bezelImage, settings, crop, *canvas)
                  : compose(screenshot, bezel, bezelImage, settings, crop, 1);
}

} // namespace Composer
