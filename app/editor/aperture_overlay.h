// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QImage>
#include <QWidget>
#include <optional>

// A bezel image scaled to fit, with its screen area outlined in red on top.
class ApertureOverlay : public QWidget {
    Q_OBJECT

public:
    explicit ApertureOverlay(QWidget *parent = nullptr);

    void setBezel(const Bezel &bezel);
    void setImage(const std::optional<QImage> &image);

    // Where the image box and the outline fall in a widget of the given size.
    static QRectF imageBox(const Bezel &bezel, QSizeF area);
    static QPainterPath outline(const Bezel &bezel, QSizeF area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bezel bezel_;
    std::optional<QImage> image_;
    QImage scaled_;
};
