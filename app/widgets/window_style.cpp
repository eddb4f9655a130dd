// SPDX-License-Identifier: MIT
#include "widgets/window_style.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace WindowStyle {

// Derives shared colours and fonts from the palette or font passed in, keeping no state of its
// own. Colours take a palette role as it is, or fade, shade or blend it; the fonts all go through
// scaled(). The label helpers at the end combine both and store the results in the widget.
QColor accent(const QPalette &palette) {
    return palette.color(QPalette::Highlight);
}

QColor secondary(const QPalette &palette) {
    return withAlpha(palette.color(QPalette::WindowText), 0.6);
}

QColor tertiary(const QPalette &palette) {
    return withAlpha(palette.color(QPalette::WindowText), 0.3);
}

QColor underPage(const QPalette &palette) {
    const QColor window = palette.color(QPalette::Window);
    // darker(108) divides the brightness by 1.08, taking a grey of 240 to about 222. Dark windows
    // need the larger factor for a visible step: 40 becomes about 31.
    return window.lightness() > 128 ? window.darker(108) : window.darker(130);
}

QColor separator(const QPalette &palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Opaque so that it looks the same on any ground.
    const double mix = 0.18;
    // A white window with black text gives 0.82 in each channel.
    return QColor::fromRgbF(float(window.redF() * (1 - mix) + text.redF() * mix),
                            float(window.greenF() * (1 - mix) + text.greenF() * mix),
                            float(window.blueF() * (1 - mix) + text.blueF() * mix));
}

QColor withAlpha(QColor color, double alpha) {
    // Multiplies the existing opacity instead of replacing it: 0.5 faded by 0.6 gives 0.3.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

namespace {

QFont scaled(const QFont &base, double factor) {
    QFont font = base;
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead: 13
    // at 0.85 gives 11. The floor of 1 keeps the size valid.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    else
        font.setPixelSize(std::max(1, qRound(base.pixelSize() * factor)));
    return font;
}

} // namespace

// Caption, callout and title sizes, kept readable at the small body sizes of Linux desktops.
QFont caption(const QFont &base) {
    return scaled(base, 0.85);
}

QFont smallCaption(const QFont &base) {
    return scaled(base, 0.8);
}

QFont callout(const QFont &base) {
    return scaled(base, 0.93);
}

QFont headline(const QFont &base) {
    QFont font = scaled(base, 1.1);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont title(const QFont &base) {
    return scaled(base, 1.6);
}

QFont heading(const QFont &base) {
    QFont font = caption(base);
    font.setWeight(QFont::Medium);
    return font;
}

void useSecondaryText(QWidget &widget) {
    QPalette palette = widget.palette();
    // Starts from the widget's current text colour, so a second call on the same widget fades it
    // again, from 0.6 to 0.36.
    const QColor color = secondary(palette);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QLabel *sectionHeader(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(heading(label->font()));
    useSecondaryText(*label);
    return label;
}

QLabel *note(const QString &text, QFont (*size)(const QFont &), QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(size(label->font()));
    label->setWordWrap(true);
    useSecondaryText(*label);
    return label;
}

} // namespace WindowStyle
