// SPDX-License-Identifier: MIT
#include "view_style.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace {

// Derives fonts and colours from the application's font and the widget's palette at the time of
// each call, keeping nothing. The font functions go through scaled and the dimmed colours through
// dimmed; sectionHeader and note combine both on a new label, which belongs to the given parent.
QFont scaled(double factor, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QColor dimmed(const QWidget *widget, double opacity) {
    QColor color = widget->palette().color(QPalette::WindowText);
    // The alpha is replaced, not multiplied, so dimming an already dimmed colour does not make it
    // fainter.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

namespace ViewStyle {

QFont headlineFont() {
    return scaled(1.1, QFont::DemiBold);
}

QFont calloutFont() {
    return scaled(0.95);
}

QFont captionFont() {
    return scaled(0.88);
}

QFont smallCaptionFont() {
    return scaled(0.8);
}

QFont headingFont() {
    return scaled(0.88, QFont::Medium);
}

QColor secondaryColor(const QWidget *widget) {
    return dimmed(widget, 0.6);
}

QColor tertiaryColor(const QWidget *widget) {
    return dimmed(widget, 0.3);
}

QColor accentColor(const QWidget *widget) {
    return widget->palette().color(QPalette::Highlight);
}

// Because of that, calling this twice on a label still leaves its text at 0.6.
void makeSecondary(QLabel *label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(label));
    label->setPalette(palette);
}

QLabel *sectionHeader(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(headingFont());
    makeSecondary(label);
    return label;
}

QLabel *note(const QString &text, const QFont &font, QWidget *parent) {
    // Given its parent first, the label has inherited the parent's palette by the time
    // makeSecondary reads it.
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    makeSecondary(label);
    return label;
}

} // namespace ViewStyle
