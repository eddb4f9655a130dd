// SPDX-License-Identifier: MIT
#include "preview/empty_state.h"

#include "model/app_model.h"
#include "widgets/icon_view.h"
#include "widgets/symbol_icon.h"
#include "widgets/window_style.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shows one of two prompts inside a dashed frame, chosen by whether the model already has a
// screenshot. The constructor builds the icon and both labels once; refresh then sets icon, title
// and hint together, so they agree. It runs at construction, when the screenshot changes, and when
// the palette or style does.
constexpr QSize iconSize(40, 40);
constexpr int contentInset = 40;
// The secondary style of the texts.
constexpr double iconAlpha = 0.6;
constexpr double frameRadius = 16;
constexpr double frameLineWidth = 1.5;

} // namespace

EmptyState::EmptyState(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), icon_(new IconView(iconSize, this)), title_(new QLabel(this)),
      hint_(new QLabel(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(contentInset, contentInset, contentInset, contentInset);
    layout->setSpacing(10);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    for (QLabel *label : {title_, hint_}) {
        label->setAlignment(Qt::AlignCenter);
        WindowStyle::useSecondaryText(*label);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    title_->setFont(WindowStyle::title(font()));
    hint_->setText(QStringLiteral("Ctrl+V でペースト、または上の「開く」から選択"));
    connect(&model_, &AppModel::screenshotChanged, this, &EmptyState::refresh);
    refresh();
}

void EmptyState::refresh() {
    const bool waitsForBezel = model_.screenshot().has_value();
    icon_->setIcon(SymbolIcon::icon(waitsForBezel ? Symbol::phone : Symbol::dropScreenshot,
                                    QPalette::WindowText, iconAlpha));
    title_->setText(waitsForBezel ? QStringLiteral("ベゼルを選択してください")
                                  : QStringLiteral("スクリーンショットをドロップ"));
    hint_->setVisible(!waitsForBezel);
    // Showing or hiding the hint changes the height the layout asks for, so the widget takes its
    // new preferred size at once.
    adjustSize();
}

void EmptyState::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At a line width of 1.5, the pattern set below has dashes of 6 / 1.5 = 4 widths, which is 6
    // units on screen.
    QPen pen(WindowStyle::tertiary(palette()), frameLineWidth);
    // Dash lengths are in line widths.
    pen.setDashPattern({6 / frameLineWidth, 5 / frameLineWidth});
    painter.setPen(pen);
    // Half the line width, 0.75, keeps the outer half of the stroke from being cut off at the
    // widget's edge.
    const double inset = frameLineWidth / 2;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), frameRadius, frameRadius);
    painter.drawPath(frame);
}

// The icon takes its colour from a palette role, so it is requested again here; QWidget still gets
// the event in either case.
void EmptyState::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refresh();
    QWidget::changeEvent(event);
}
