// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

// The colours and text sizes the window's views share, taken from the palette so that the window
// follows the desktop's look.
// The views' comments keep the design's words for edges: "leading" is the left and "trailing" the
// right, always, since the Japanese window is laid out left to right only; they do not follow
// Qt's right-to-left mirroring.
namespace WindowStyle {

// The user's accent colour.
QColor accent(const QPalette &palette);
// Dimmed foregrounds for secondary and tertiary text and lines.
QColor secondary(const QPalette &palette);
QColor tertiary(const QPalette &palette);
// The colour behind documents, a shade off the window colour.
QColor underPage(const QPalette &palette);
// The colour of thin dividing lines.
QColor separator(const QPalette &palette);
QColor withAlpha(QColor color, double alpha);

// Text sizes relative to the widget's normal font.
QFont caption(const QFont &base);
// The smallest text, for notes under controls.
QFont smallCaption(const QFont &base);
QFont callout(const QFont &base);
QFont headline(const QFont &base);
QFont title(const QFont &base);
// Section titles: caption size, medium weight.
QFont heading(const QFont &base);

// Sets the widget's text colour to the secondary style.
void useSecondaryText(QWidget &widget);

// A section title in the heading font and the secondary colour.
QLabel *sectionHeader(const QString &text, QWidget *parent);
// A wrapping note in the secondary colour, its font one of the sizes above.
QLabel *note(const QString &text, QFont (*size)(const QFont &), QWidget *parent);

} // namespace WindowStyle
