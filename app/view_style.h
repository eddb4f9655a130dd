// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The text sizes and dimmed colours the window's panels share, derived from the application's
// font and palette so they follow the desktop theme.
namespace ViewStyle {

QFont headlineFont();
QFont calloutFont();
QFont captionFont();
// The smallest text, for notes under controls.
QFont smallCaptionFont();
// Section titles: caption size, medium weight.
QFont headingFont();

// The foreground dimmed for secondary text and for faint outlines.
QColor secondaryColor(const QWidget *widget);
QColor tertiaryColor(const QWidget *widget);
QColor accentColor(const QWidget *widget);

// A section title in the heading font and the secondary colour.
QLabel *sectionHeader(const QString &text, QWidget *parent = nullptr);
// A wrapping note in the given font and the secondary colour.
QLabel *note(const QString &text, const QFont &font, QWidget *parent = nullptr);
void makeSecondary(QLabel *label);

} // namespace ViewStyle
