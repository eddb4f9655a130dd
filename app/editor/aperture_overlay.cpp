// SPDX-License-Identifier: MIT
#include "editor/aperture_overlay.h"

#include "smooth_scaling.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// An empty record still scales; a missing dimension counts as one pixel.
double scaleFor(const Bezel &bezel, QSizeF area) {
    const double width = std::max<double>(static_cast<double>(bezel.imageWidth), 1);
    const double height = std::max<double>(static_cast<double>(bezel.imageHeight), 1);
    return std::min(area.width() / width, area.height() / height);
}

} // namespace

ApertureOverlay::ApertureOverlay(QWidget *parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("画面領域のプレビュー"));
}

void ApertureOverlay::setBezel(const Bezel &bezel) {
    bezel_ = bezel;
    update();
}

void ApertureOverlay::setImage(const std::optional<QImage> &image) {
    image_ = image;
    scaled_ = QImage();
    update();
}

QRectF ApertureOverlay::imageBox(const Bezel &bezel, QSizeF area) {
    const double scale = scaleFor(bezel, area);
    const QSizeF box(static_cast<double>(bezel.imageWidth) * scale,
                     static_cast<double>(bezel.imageHeight) * scale);
    return {QPointF((area.width() - box.width()) / 2, (area.height() - box.height()) / 2), box};
}

QPainterPath ApertureOverlay::outline(const Bezel &bezel, QSizeF area) {
    const double scale = scaleFor(bezel, area);
    const QPointF origin = imageBox(bezel, area).topLeft();
    // The radii are fitted in image pixels and only then scaled.
    QTransform toView;
    toView.translate(origin.x(), origin.y());
    toView.scale(scale, scale);
    return toView.map(bezel.aperture.clipPath());
}

void ApertureOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(128, 128, 128, 64));
    if (image_ && !image_->isNull()) {
        const QRectF box = imageBox(bezel_, size());
        // Bezel images are many times larger than the box; shrinking them in one smooth step
        // keeps the thin frame lines from breaking up.
        const QSize pixels = (box.size() * devicePixelRatioF()).toSize();
        if (scaled_.size() != pixels && !pixels.isEmpty()) {
            scaled_ = SmoothScaling::scaled(*image_, pixels);
            scaled_.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.drawImage(box, scaled_);
    }
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(bezel_, size()));
}
