// SPDX-License-Identifier: MIT
#include "widgets/resize_button.h"

#include "widgets/window_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sizes and paints a text button by hand. The constructor sets the font that sizeHint() measures,
// adding the margins on both sides, and paintEvent() layers ground, border and label, reading the
// pressed, focus and enabled states anew each time.
constexpr int horizontalMargin = 8;
constexpr int verticalMargin = 4;
constexpr double cornerRadius = 6;

} // namespace

ResizeButton::ResizeButton(const QString &text, QWidget *parent) : QAbstractButton(parent) {
    setText(text);
    setFont(WindowStyle::callout(font()));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ResizeButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * horizontalMargin, metrics.height() + 2 * verticalMargin};
}

void ResizeButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    // The half-unit inset keeps the 1-wide border inside the widget: at width 60 the outline runs
    // from 0.5 to 59.5, so the stroke covers 0 to 60.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    const QColor ground = isDown() ? QColor(Qt::gray) : colors.color(QPalette::Button);
    painter.fillPath(shape, WindowStyle::withAlpha(ground, 0.5));
    const QColor border = hasFocus() ? WindowStyle::accent(colors)
                                     : WindowStyle::withAlpha(WindowStyle::secondary(colors), 0.15);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    // Naming the Active group keeps an enabled label's colour the same when the window is
    // inactive.
    painter.setPen(colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
