// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QStyle>

class QWidget;

// The colours, text sizes and icons the window's views share, taken from the palette and the icon
// theme so that the window follows the desktop's look.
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
QFont callout(const QFont &base);
QFont title(const QFont &base);

// A themed icon by its freedesktop name. The one-colour symbolic form is preferred and drawn in
// color at size; otherwise the full-colour form, else the style's standard icon.
QIcon icon(const QString &themeName, QStyle::StandardPixmap fallback, const QColor &color, QSize size,
           const QWidget *widget);

// Sets the widget's text colour to the secondary style.
void useSecondaryText(QWidget &widget);

} // namespace WindowStyle
