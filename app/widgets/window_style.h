// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QStyle>

class QLabel;
class QWidget;

// The colours, text sizes and icons the window's views share, taken from the palette and the icon
// theme so that the window follows the desktop's look.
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

// A themed icon by its freedesktop name. The one-colour symbolic form is preferred and drawn in
// color at size; otherwise the full-colour form, else the style's standard icon.
QIcon icon(const QString &themeName, QStyle::StandardPixmap fallback, const QColor &color, QSize size,
           const QWidget *widget);

// Sets the widget's text colour to the secondary style.
void useSecondaryText(QWidget &widget);

// A section title in the heading font and the secondary colour.
QLabel *sectionHeader(const QString &text, QWidget *parent);
// A wrapping note in the secondary colour, its font one of the sizes above.
QLabel *note(const QString &text, QFont (*size)(const QFont &), QWidget *parent);

} // namespace WindowStyle
