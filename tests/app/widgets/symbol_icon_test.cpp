// SPDX-License-Identifier: MIT
// The window's own icons, their colours, their pixel density, and when the icon theme's stand in.
#include "fixtures.h"
#include "widgets/icon_checks.h"
#include "widgets/symbol_icon.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Draws symbol icons at several sizes, modes, palettes and pixel ratios, and measures the ink with
// the checks from icon_checks. The fixture points icon lookup at an empty temporary folder, so
// tests start from the built-in drawings; some then write a small theme there and switch to it by
// name. Palette scopes have to be in place before an icon is drawn, as the colour is expected to
// follow the palette of that moment. Loops over all symbols use this list, so a new symbol has to
// be added here to be checked.
constexpr Symbol everySymbol[] = {
    Symbol::open,           Symbol::paste, Symbol::rotateLeft, Symbol::rotateRight, Symbol::exportImage,
    Symbol::dropScreenshot, Symbol::phone, Symbol::remove,     Symbol::warning,     Symbol::dismiss};

std::string nameOf(Symbol symbol, int size) {
    return "symbol " + std::to_string(int(symbol)) + " at " + std::to_string(size) + " px";
}

// The ratio of 1.0 is given outright, so that size means image pixels on any screen.
QImage drawn(const QIcon &icon, int size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(size, size), 1.0, mode).toImage();
}

// A theme folder holding one icon in one fixed size.
void writeTheme(const QString &root, const QString &theme, const QString &iconName, const QImage &image) {
    // This subfolder has to match the Directories entry and section name in the index below, or
    // the icon is not found.
    const QString folder = root + QLatin1Char('/') + theme + QStringLiteral("/16x16/actions");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(root + QLatin1Char('/') + theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The range from 8 to 512 lets the one 16 pixel image match requests for other sizes too.
    index.write(
        "[Icon Theme]\nName=" + theme.toUtf8() +
        "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    // Closing writes the index out to disk before anything looks the theme up.
    index.close();
    Fixtures::save(image, folder + QLatin1Char('/') + iconName + QStringLiteral(".png"));
}

// A full-colour picture: red with a blue square, no transparency anywhere.
QImage fullColourIcon() {
    QImage image = Fixtures::filled({16, 16}, Qt::red);
    // The temporary painter ends with this statement, so the image is free to be returned.
    QPainter(&image).fillRect(4, 4, 8, 8, Qt::blue);
    return image;
}

// A one-colour ring, the way a symbolic icon is drawn.
QImage ringIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2e, 0x34, 0x36), 2));
    // The radius is 6 and the pen 2 wide, so the ring runs from 5 to 7 pixels around (8, 8). Pixel
    // (8, 2) lies on it and (8, 8) well inside the hole.
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return image;
}

class SymbolIconTest : public ::testing::Test {
protected:
    QTemporaryDir noThemes;
    // Declared after the folder because it uses its path. Destruction runs the other way, so the
    // icon settings are restored before the folder is removed.
    IconThemeScope themes{{noThemes.path()}, QStringLiteral("hicolor")};
};

TEST_F(SymbolIconTest, EveryDrawingIsALineOrCutOutInThePaletteColourOnLightAndDark) {
    for (const QPalette &palette : {lightPalette(), darkPalette()}) {
        const PaletteScope scope(palette);
        const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
        for (const Symbol symbol : everySymbol) {
            // Two palettes, ten symbols and three sizes make 60 checks.
            for (const int size : {16, 18, 40}) {
                const QIcon icon = SymbolIcon::icon(symbol, QPalette::WindowText);
                ASSERT_FALSE(icon.isNull());
                expectDrawnIn(inkOfIcon(drawn(icon, size)), text, nameOf(symbol, size));
            }
        }
    }
}

TEST_F(SymbolIconTest, FollowsThePaletteWhenItChangesAfterTheIconWasMade) {
    // Made before either palette is set, so an icon that fixed its colour when created would fail
    // below.
    const QIcon icon = SymbolIcon::icon(Symbol::open, QPalette::ButtonText);
    const PaletteScope light(lightPalette());
    expectDrawnIn(inkOfIcon(drawn(icon, 18)), QApplication::palette().color(QPalette::ButtonText), "light");
    const PaletteScope dark(darkPalette());
    expectDrawnIn(inkOfIcon(drawn(icon, 18)), darkPalette().color(QPalette::ButtonText), "dark");
}

TEST_F(SymbolIconTest, DisabledAndSelectedTakeThePalettesColoursForThem) {
    // The three changed colours lie much further apart than the tolerance of 12, so a mode that
    // takes the wrong role or group is noticed.
    QPalette palette = lightPalette();
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0x10, 0x60, 0x10));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(0xf0, 0x20, 0x20));
    const PaletteScope scope(palette);
    const QIcon icon = SymbolIcon::icon(Symbol::remove, QPalette::WindowText);
    expectDrawnIn(inkOfIcon(drawn(icon, 16)), QColor(0x10, 0x60, 0x10), "normal");
    expectDrawnIn(inkOfIcon(drawn(icon, 16, QIcon::Disabled)), QColor(0xa0, 0xa0, 0xa0), "disabled");
    expectDrawnIn(inkOfIcon(drawn(icon, 16, QIcon::Selected)), QColor(0xf0, 0x20, 0x20), "selected");
}

TEST_F(SymbolIconTest, FadedAndFixedColours) {
    const PaletteScope scope(darkPalette());
    const QImage faded = drawn(SymbolIcon::icon(Symbol::dismiss, QPalette::WindowText, 0.6), 16);
    const Ink ink = inkOfIcon(faded);
    expectDrawnIn(ink, darkPalette().color(QPalette::WindowText), "faded");
    // The colour check measures relative to the peak alpha and so cannot see fading; the alpha
    // itself is checked here, about 153 of 255.
    EXPECT_NEAR(ink.strongest.alphaF(), 0.6, 0.02);
    const QColor orange = QColor::fromRgbF(1.0f, 0.58f, 0.0f);
    expectDrawnIn(inkOfIcon(drawn(SymbolIcon::icon(Symbol::warning, orange), 16)), orange, "fixed");
}

TEST_F(SymbolIconTest, DrawnAtTheDevicePixelsOfTheScreen) {
    const QIcon icon = SymbolIcon::icon(Symbol::rotateRight, QPalette::ButtonText);
    for (const double ratio : {1.0, 1.5, 2.0}) {
        const QPixmap pixmap = icon.pixmap(QSize(18, 18), ratio);
        // At ratio 1.5 an 18 pixel icon has to come as 27 real pixels, at 2.0 as 36.
        EXPECT_EQ(pixmap.size(), (QSizeF(18, 18) * ratio).toSize()) << "at " << ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        expectDrawnIn(inkOfIcon(pixmap.toImage()), QApplication::palette().color(QPalette::ButtonText),
                      "at ratio " + std::to_string(ratio));
    }
}

TEST_F(SymbolIconTest, AFullColourThemeIconNeverStandsInForASymbol) {
    writeTheme(noThemes.path(), QStringLiteral("FullColour"), QStringLiteral("document-open"),
               fullColourIcon());
    // Drawn before the theme is switched, as the reference for the comparison below.
    const QImage own = drawn(SymbolIcon::icon(Symbol::open, QPalette::WindowText), 16);
    QIcon::setThemeName(QStringLiteral("FullColour"));
    // Makes sure that Qt does offer the coloured icon under the symbolic name; otherwise the next
    // check would pass without testing anything.
    ASSERT_FALSE(QIcon::fromTheme(QStringLiteral("document-open-symbolic")).isNull())
        << "Qt falls back to the full-colour icon for the symbolic name";
    EXPECT_EQ(drawn(SymbolIcon::icon(Symbol::open, QPalette::WindowText), 16), own)
        << "our own drawing is kept";
}

TEST_F(SymbolIconTest, AThemesSymbolicIconStandsInDrawnInThePaletteColour) {
    writeTheme(noThemes.path(), QStringLiteral("OneColour"), QStringLiteral("document-open-symbolic"),
               ringIcon());
    const QImage own = drawn(SymbolIcon::icon(Symbol::open, QPalette::WindowText), 16);
    QIcon::setThemeName(QStringLiteral("OneColour"));
    const PaletteScope scope(darkPalette());
    const QImage themed = drawn(SymbolIcon::icon(Symbol::open, QPalette::WindowText), 16);
    // Both images use the dark palette, so a difference here comes from the shape and not from the
    // colour.
    EXPECT_NE(themed, drawn(SymbolIcon::icon(Symbol::phone, QPalette::WindowText), 16));
    expectDrawnIn(inkOfIcon(themed), darkPalette().color(QPalette::WindowText), "the theme's ring");
    EXPECT_EQ(qAlpha(themed.pixel(8, 8)), 0) << "the ring's middle stays clear";
    EXPECT_GT(qAlpha(themed.pixel(8, 2)), 128) << "the ring itself is drawn";
    EXPECT_NE(themed, own);
}

TEST_F(SymbolIconTest, InstalledThemesGiveLineDrawingsInThePaletteColour) {
    const QStringList themes = installedIconThemes();
    if (themes.isEmpty())
        GTEST_SKIP() << "no icon theme installed";
    // Replaces the fixture's empty folder for this test; the fixture's scope puts the former paths
    // back at the end.
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    for (const QString &theme : themes) {
        QIcon::setThemeName(theme);
        for (const QPalette &palette : {lightPalette(), darkPalette()}) {
            const PaletteScope scope(palette);
            for (const Symbol symbol : everySymbol) {
                expectDrawnIn(inkOfIcon(drawn(SymbolIcon::icon(symbol, QPalette::WindowText), 18)),
                              palette.color(QPalette::WindowText),
                              theme.toStdString() + ", " + nameOf(symbol, 18));
            }
        }
    }
}

// Theme icons are SVG drawings too, and so is the application icon: they need Qt's SVG icon engine.
TEST(SvgSupport, ScalableIconsDrawAtAnySize) {
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("svg"));
    const QIcon icon(QStringLiteral(":/symbols/folder.svg"));
    EXPECT_EQ(icon.actualSize(QSize(96, 96)), QSize(96, 96))
        << "drawn at 96 px, not the drawing's 24 px scaled";
}

} // namespace
