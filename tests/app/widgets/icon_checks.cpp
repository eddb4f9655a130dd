// SPDX-License-Identifier: MIT
#include "icon_checks.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A silhouette covers nearly all of its box; even the filled circle with its cross cut out leaves
// more than a quarter of it.
constexpr double leastClearShare = 0.25;

// Straight-line distance between two colours in 0 to 255 RGB units, with alpha left out: black to
// white is about 442. The limits 12, 24 and 40 in expectDrawnIn are in this unit.
double distance(const QColor &a, const QColor &b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// Takes coverage as a callable of x and y. Both callers scale it so that their strongest pixel
// gives 1, which is what makes the 0.5 limit mean half of the strongest ink. It needs two passes,
// because the box is complete only after the first.
Ink measure(const QImage &image, const auto &coverage, const QColor &ground) {
    Ink ink;
    ink.ground = ground;
    // Below any coverage, so the first pixel is taken even when its coverage is 0.
    double strongest = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double covered = coverage(x, y);
            if (covered >= 0.5) {
                ++ink.pixels;
                // Uniting a null rectangle with another gives the other, so the first covered
                // pixel starts the box.
                ink.box |= QRect(x, y, 1, 1);
            }
            if (covered > strongest) {
                strongest = covered;
                ink.strongest = image.pixelColor(x, y);
            }
        }
    }
    // Sums coverage by fractions, so antialiased edges count in part: a 10 × 10 box whose coverage
    // adds up to 60 has a clear share of 0.4.
    double covered = 0;
    for (int y = ink.box.top(); y <= ink.box.bottom(); ++y)
        for (int x = ink.box.left(); x <= ink.box.right(); ++x)
            covered += std::min(1.0, coverage(x, y));
    const int area = ink.box.width() * ink.box.height();
    // With no covered pixel the box is null and its area 0; the test keeps the division from
    // running.
    ink.clearShare = area > 0 ? 1 - covered / area : 0;
    return ink;
}

} // namespace

// The initialisers read Qt's global icon settings before the body overwrites them.
IconThemeScope::IconThemeScope(const QStringList &searchPaths, const QString &themeName)
    : searchPaths_(QIcon::themeSearchPaths()), fallbackSearchPaths_(QIcon::fallbackSearchPaths()),
      themeName_(QIcon::themeName()), fallbackThemeName_(QIcon::fallbackThemeName()) {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(themeName);
    QIcon::setFallbackThemeName(QString());
}

// Puts back all four settings, which also undoes theme names or search paths set directly while
// the scope lasted.
IconThemeScope::~IconThemeScope() {
    QIcon::setThemeSearchPaths(searchPaths_);
    QIcon::setFallbackSearchPaths(fallbackSearchPaths_);
    QIcon::setThemeName(themeName_);
    QIcon::setFallbackThemeName(fallbackThemeName_);
}

// Scopes may nest as long as they end in the reverse order, since each puts back the palette it
// found.
PaletteScope::PaletteScope(const QPalette &palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
}

PaletteScope::~PaletteScope() {
    QApplication::setPalette(saved_);
}

// Needs a QApplication, as the palette comes from its current style and not from the palette set
// on the application.
QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

QPalette darkPalette() {
    QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
    const QColor text(0xee, 0xee, 0xee);
    // The Disabled group is left out and keeps the colours that the constructor derived from the
    // button and window colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
    }
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

QStringList installedIconThemes() {
    QStringList themes;
    // A theme counts as installed when its index file exists; the folder alone is not enough.
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze")})
        if (QFileInfo::exists(QStringLiteral("/usr/share/icons/%1/index.theme").arg(theme)))
            themes.append(theme);
    return themes;
}

Ink inkOfIcon(const QImage &icon) {
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    // Relative to the most opaque pixel, so that a faded colour counts the same.
    int opaquest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaquest = std::max(opaquest, qAlpha(image.pixel(x, y)));
    // An empty or fully clear image gives an Ink with 0 pixels, which expectDrawnIn reports as
    // nothing drawn.
    if (opaquest == 0)
        return {};
    // With a peak alpha of 153, a pixel of alpha 77 has coverage 0.503 and still counts. The
    // transparent ground tells expectDrawnIn to compare colours directly.
    return measure(
        image, [&](int x, int y) { return double(qAlpha(image.pixel(x, y))) / opaquest; }, Qt::transparent);
}

Ink inkOfDifference(const QImage &withIcon, const QImage &withoutIcon) {
    const QImage with = withIcon.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutIcon.convertToFormat(QImage::Format_RGB32);
    if (with.size() != without.size())
        return {};
    // Coverage relative to the strongest change, which is where the ink lies fully on the ground.
    double largest = 0;
    QColor ground;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const double change = distance(with.pixelColor(x, y), without.pixelColor(x, y));
            // The ground comes from the pixel that changed most, so it belongs to the strongest
            // ink even where the background varies.
            if (change > largest) {
                largest = change;
                ground = without.pixelColor(x, y);
            }
        }
    }
    // Two equal pictures hold no ink; returning here also avoids dividing by zero in the coverage.
    if (largest == 0)
        return {};
    return measure(
        with,
        [&](int x, int y) { return distance(with.pixelColor(x, y), without.pixelColor(x, y)) / largest; },
        ground);
}

// The ASSERT checks end just this function, so a calling test goes on to its next icon.
void expectDrawnIn(const Ink &ink, const QColor &color, const std::string &what) {
    ASSERT_GT(ink.pixels, 4) << what << ": nothing is drawn";
    EXPECT_GE(ink.clearShare, leastClearShare)
        << what << ": a solid blob, only " << ink.clearShare * 100 << " % of its " << ink.box.width() << " × "
        << ink.box.height() << " box is clear";
    // Over a ground, the strongest pixel may still let some of it through: it has to lie on the
    // way from the ground to the colour, at least halfway.
    const QColor target = color.toRgb();
    if (ink.ground.alpha() == 0) {
        EXPECT_LE(distance(ink.strongest, target), 12)
            << what << ": drawn in " << ink.strongest.name().toStdString() << ", not "
            << target.name().toStdString();
        return;
    }
    const QColor ground = ink.ground;
    const double span = distance(ground, target);
    // Also keeps span away from zero for the division below.
    ASSERT_GT(span, 40) << what << ": the colour can hardly be told from the ground";
    // Projects the drawn colour onto the line from ground to target: 0 is the ground, 1 the
    // target. On white with a black target, a strongest pixel of (64, 64, 64) gives 0.75.
    const double along = ((ink.strongest.red() - ground.red()) * (target.red() - ground.red()) +
                          (ink.strongest.green() - ground.green()) * (target.green() - ground.green()) +
                          (ink.strongest.blue() - ground.blue()) * (target.blue() - ground.blue())) /
                         (span * span);
    const QColor expected =
        QColor::fromRgbF(float(ground.redF() + along * (target.redF() - ground.redF())),
                         float(ground.greenF() + along * (target.greenF() - ground.greenF())),
                         float(ground.blueF() + along * (target.blueF() - ground.blueF())));
    EXPECT_GE(along, 0.5) << what << ": drawn in " << ink.strongest.name().toStdString() << " on "
                          << ground.name().toStdString() << ", far from " << target.name().toStdString();
    // The expected colour is the nearest point on that line, so this distance measures how far the
    // hue strays, whatever the strength.
    EXPECT_LE(distance(ink.strongest, expected), 24)
        << what << ": drawn in " << ink.strongest.name().toStdString() << ", not a shade of "
        << target.name().toStdString() << " on " << ground.name().toStdString();
}
