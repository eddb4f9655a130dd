// SPDX-License-Identifier: MIT
#include "preview/aspect_banner.h"

#include "model/app_model.h"
#include "model/model_observation.h"
#include "widgets/icon_view.h"
#include "widgets/symbol_icon.h"
#include "widgets/window_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <charconv>

namespace {

// Builds the warning row, fills it from the model and paints the plate behind it. The model's
// signals lead to refresh, which decides whether the banner shows, writes the message and names
// the first suggested bezel on its button. Clicks go back to the model, whose signals then bring
// the banner up to date; nothing about the mismatch is stored here.
const QColor orange = QColor::fromRgbF(1.0f, 0.58f, 0.0f);
constexpr QSize symbolSize(16, 16);
// The secondary style.
constexpr double closeAlpha = 0.6;

// Two decimals as C's printf writes them, always with a point: halves that are exact in binary
// round to even, where QString::asprintf would round them up.
QString twoDecimals(double value) {
    char digits[320]; // room for the largest double written in full
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    // A failed conversion gives an empty string. For example 0.125, exact in binary, prints as
    // 0.12, and 0.375 as 0.38.
    return QString::fromLatin1(digits, written.ec == std::errc() ? written.ptr - digits : 0);
}

} // namespace

AspectBanner::AspectBanner(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), text_(new QLabel(this)), suggestion_(new QPushButton(this)),
      fill_(new QPushButton(QStringLiteral("切り抜きで合わせる"), this)), close_(new QToolButton(this)) {
    auto *symbol = new IconView(symbolSize, this);
    symbol->setIcon(SymbolIcon::icon(Symbol::warning, orange));
    text_->setFont(WindowStyle::callout(font()));
    text_->setWordWrap(true);
    text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    close_->setIcon(SymbolIcon::icon(Symbol::dismiss, QPalette::WindowText, closeAlpha));
    close_->setIconSize(symbolSize);
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::StrongFocus);
    // Without chrome; its border shows only with the keyboard focus.
    close_->setStyleSheet(
        QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 10px; padding: 0;"
                       " background: transparent; }"
                       "QToolButton:focus { border-color: palette(highlight); }"));
    close_->setToolTip(QStringLiteral("この警告を閉じる（新しい画像を読み込むと、また表示します）"));
    close_->setAccessibleName(QStringLiteral("警告を閉じる"));
    close_->setCursor(Qt::ArrowCursor);
    // A child widget without a cursor of its own shows its parent's, so the buttons set the arrow
    // themselves.
    for (QPushButton *button : {suggestion_, fill_})
        button->setCursor(Qt::ArrowCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    // The text takes the free width, and keeps at least 8 more points off the buttons.
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(suggestion_, 0, Qt::AlignVCenter);
    row->addWidget(fill_, 0, Qt::AlignVCenter);
    row->addWidget(close_, 0, Qt::AlignVCenter);

    connect(suggestion_, &QPushButton::clicked, this, &AspectBanner::applySuggestion);
    connect(fill_, &QPushButton::clicked, &model_, &AppModel::fillScreen);
    connect(close_, &QToolButton::clicked, &model_, &AppModel::dismissAspectBanner);
    // These signals cover the model state that refresh reads; a further field read there needs its
    // signal added here.
    observe(model_,
            {&AppModel::screenshotChanged, &AppModel::selectedBezelFileChanged, &AppModel::turnedToChanged,
             &AppModel::bezelsChanged, &AppModel::isAspectBannerDismissedChanged},
            this, &AspectBanner::refresh);
    refresh();
}

QString AspectBanner::message(double screenshotAspect, const QString &modelName, double screenAspect) {
    // Passing all three texts to one arg call fills the placeholders in a single pass, so a
    // percent sign and digit inside modelName stay as they are.
    return QStringLiteral("縦横比が合いません（スクショ %1 / %2 %3）")
        .arg(twoDecimals(screenshotAspect), modelName, twoDecimals(screenAspect));
}

void AspectBanner::refresh() {
    const std::optional<Bezel> bezel = model_.selectedBezel();
    const std::optional<double> aspect = model_.screenshotAspect();
    // Both optionals are tested here because the block below dereferences them.
    const bool shown = model_.showsAspectBanner() && bezel && aspect;
    if (shown) {
        // The ratio is width over height, so an aperture of 1170 by 2532 reads 0.46.
        text_->setText(message(*aspect, bezel->modelName(), bezel->aperture.width / bezel->aperture.height));
        const QList<AspectMatcher::Suggestion> suggestions = model_.suggestedBezels();
        // With no fitting bezel this button goes away, while cropping and closing stay on offer.
        suggestion_->setVisible(!suggestions.isEmpty());
        if (!suggestions.isEmpty()) {
            const AspectMatcher::Suggestion &first = suggestions.first();
            const QString name = first.bezel.modelName();
            suggestion_->setText(first.needsRotation ? QStringLiteral("回転して %1 に切り替え").arg(name)
                                                     : QStringLiteral("%1 に切り替え").arg(name));
        }
    }
    // Visibility changes before the signal goes out, so a listener that measures or places the
    // banner sees its final state. The signal follows each refresh, even one that changed nothing.
    setVisible(shown);
    Q_EMIT contentChanged();
}

// Asks the model again at the click instead of keeping the suggestion from the last refresh; an
// empty list makes the click do nothing.
void AspectBanner::applySuggestion() {
    const QList<AspectMatcher::Suggestion> suggestions = model_.suggestedBezels();
    if (!suggestions.isEmpty())
        model_.apply(suggestions.first());
}

void AspectBanner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen is centred on its path, so half a pixel inwards keeps the 1 pixel border inside the
    // widget: at a width of 300 the path runs from 0.5 to 299.5 and the stroke covers 0 to 300.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // A translucent plate over the picture.
    painter.fillPath(shape, WindowStyle::withAlpha(palette().color(QPalette::Window), 0.88));
    painter.setPen(QPen(WindowStyle::withAlpha(orange, 0.4), 1));
    painter.drawPath(shape);
}
