// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStringList>
#include <string>

// Icon lookup pointed at the given folders and theme (and no fallbacks) while the scope lasts.
class IconThemeScope {
public:
    IconThemeScope(const QStringList &searchPaths, const QString &themeName);
    ~IconThemeScope();
    IconThemeScope(const IconThemeScope &) = delete;
    IconThemeScope &operator=(const IconThemeScope &) = delete;

private:
    QStringList searchPaths_;
    QStringList fallbackSearchPaths_;
    QString themeName_;
    QString fallbackThemeName_;
};

// The application palette replaced while the scope lasts.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette &palette);
    ~PaletteScope();
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    QPalette saved_;
};

// The style's own palette: dark text on light grounds.
QPalette lightPalette();
// Light text on dark grounds, as a dark desktop theme gives.
QPalette darkPalette();
// The installed icon themes the window is checked with; those not installed are left out.
QStringList installedIconThemes();

// What a drawn icon is made of, to tell a line drawing in the right colour from a silhouette.
struct Ink {
    // Pixels mostly covered by the drawing, and their bounding box.
    int pixels = 0;
    QRect box;
    // The share of the box that the drawing leaves clear.
    double clearShare = 0;
    // The most strongly inked pixel, and what lies behind the drawing.
    QColor strongest;
    QColor ground;
};

// The ink of an icon drawn alone on a transparent pixmap.
Ink inkOfIcon(const QImage &icon);
// The ink of an icon inside a view: the pixels that differ between a picture of the view with
// the icon and one with a blank icon in its place.
Ink inkOfDifference(const QImage &withIcon, const QImage &withoutIcon);

// The ink is a drawing with room inside it (not a solid blob) whose colour is color.
void expectDrawnIn(const Ink &ink, const QColor &color, const std::string &what);
