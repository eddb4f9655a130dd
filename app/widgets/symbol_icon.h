// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>

// The window's icons by what they stand for; each is a one-colour drawing of our own, recoloured
// when it is drawn.
enum class Symbol {
    open,
    paste,
    rotateLeft,
    rotateRight,
    exportImage,
    // The empty preview's prompts: drop a screenshot here, or choose a bezel for the one waiting.
    dropScreenshot,
    phone,
    remove,
    warning,
    dismiss,
};

namespace SymbolIcon {

// The symbol in the application palette's colour of role, faded to alpha, with the palette's
// disabled colour when disabled and its highlighted-text colour when selected. The colours are
// looked up each time the icon is drawn, so it follows a palette that changes from light to
// dark. Where the icon theme has a symbolic icon of the same meaning (a one-colour drawing),
// that one is drawn instead, in the same colour, so the window matches the desktop.
QIcon icon(Symbol symbol, QPalette::ColorRole role, double alpha = 1);
// The symbol always in one colour (faded when disabled), whatever the palette and the theme.
QIcon icon(Symbol symbol, const QColor &color);

} // namespace SymbolIcon
