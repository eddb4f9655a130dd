// SPDX-License-Identifier: MIT
#include "widgets/icon_view.h"

#include <QPainter>
#include <cmath>

// Keeps the icon rather than a rendered picture: each paint asks pixmap() for one at the current
// density and enabled state, then centres it in the box.
IconView::IconView(QSize box, QWidget *parent) : QWidget(parent), box_(box) {
    setFixedSize(box);
}

void IconView::setIcon(const QIcon &icon) {
    icon_ = icon;
    update();
}

QPixmap IconView::pixmap() const {
    return icon_.pixmap(box_, devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

void IconView::paintEvent(QPaintEvent *) {
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return;
    // Centred on whole device pixels, so that the picture is copied rather than resampled.
    const qreal ratio = shown.devicePixelRatio();
    const QSizeF size = shown.deviceIndependentSize();
    // A 15-pixel picture at ratio 2 is 7.5 wide; in a 24-wide box, 8.25 becomes 16.5 pixels,
    // rounds to 17 and lands at 8.5.
    const QPointF origin(std::round((width() - size.width()) / 2 * ratio) / ratio,
                         std::round((height() - size.height()) / 2 * ratio) / ratio);
    QPainter(this).drawPixmap(origin, shown);
}
