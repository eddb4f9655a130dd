// SPDX-License-Identifier: MIT
#include "widgets/color_well.h"

#include "widgets/focus_ring.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

// A button that shows a colour and opens a colour dialog when clicked. Choices leave through
// colorPicked, both while the user tries colours and on acceptance; the well does not store them
// itself, so its owner has to hand the colour back through setColor for the swatch to follow.
ColorWell::ColorWell(const QString &title, QWidget *parent) : QAbstractButton(parent), title_(title) {
    setAccessibleName(title);
    setToolTip(title);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::openChooser);
}

void ColorWell::setColor(const QColor &color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void ColorWell::openChooser() {
    // One dialog at a time: a second click brings the open one forward. This relies on dialog_
    // reading as null once WA_DeleteOnClose has deleted the dialog.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    // Copied before the dialog opens, as color_ may follow the live picks; cancelling emits this
    // copy to undo them.
    const QColor original = color_;
    dialog_ = new QColorDialog(original, this);
    dialog_->setWindowTitle(title_);
    dialog_->setOption(QColorDialog::ShowAlphaChannel);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QColorDialog::currentColorChanged, this, &ColorWell::colorPicked);
    connect(dialog_, &QColorDialog::colorSelected, this, &ColorWell::colorPicked);
    connect(dialog_, &QDialog::rejected, this, [this, original] { Q_EMIT colorPicked(original); });
    // Returns at once, so the results arrive through the connections made above.
    dialog_->open();
}

void ColorWell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(outer, 5, 5);
    painter.fillPath(frame, isDown() ? palette().color(QPalette::Mid) : palette().color(QPalette::Button));
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.25f);
    painter.setPen(QPen(border, 1));
    painter.drawPath(frame);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()).adjusted(-1, -1, 1, 1), 6, palette());

    const QRectF swatch = outer.adjusted(3.5, 3.5, -3.5, -3.5);
    QPainterPath inner;
    inner.addRoundedRect(swatch, 3, 3);
    painter.save();
    painter.setClipPath(inner);
    // Checkerboard under the colour so a translucent choice reads as such.
    painter.fillRect(swatch, Qt::white);
    const double cell = 5;
    // Cells whose column and row add up to an odd number turn grey: the first stays white, its
    // neighbours do not.
    for (double y = swatch.top(); y < swatch.bottom(); y += cell)
        for (double x = swatch.left(); x < swatch.right(); x += cell)
            if ((static_cast<int>((x - swatch.left()) / cell) + static_cast<int>((y - swatch.top()) / cell)) %
                2)
                painter.fillRect(QRectF(x, y, cell, cell), QColor(204, 204, 204));
    painter.fillRect(swatch, color_);
    painter.restore();
    // Drawn after the restore, since the clip would cut off the outer half of this line.
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.2f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(inner);
    if (!isEnabled())
        painter.fillPath(frame, QColor(128, 128, 128, 90));
}
