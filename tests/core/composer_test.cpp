// SPDX-License-Identifier: MIT
#include "composer.h"

#include "fixtures.h"
#include "image_file.h"
#include "image_rotation.h"
#include "imaging_fixtures.h"
#include "png_encoder.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Checks how a screenshot, a bezel picture and a background become one picture, mostly by reading
// single pixels whose colour can be worked out by hand. The helpers draw a flat-coloured device
// with a hole and describe it in a matching Bezel, so a test knows where frame, window and
// surround lie. compose paints at a scale and composeFitted on a canvas of given size; the prepare
// calls return a surface with a paintRows function that fills it over half-open row ranges. The
// later tests take that second path: they compare bands with a single pass, feed rows from another
// thread, and make rows or bands fail.
const QColor frameColor(200, 30, 30);
const RGBAColor red{1, 0, 0, 1};
const RGBAColor blue{0, 0, 1, 1};

// A device picture: an opaque body inside a transparent surround, with a square transparent
// screen hole. The record's aperture may round the window's corners further than the hole.
QImage device(QSize size, QRect body, QRect hole) {
    // A new QImage holds uninitialised pixels, so the transparent fill must come before any
    // painting.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(body, frameColor);
    // Clear erases whatever lies below. With the default source-over mode, filling with a
    // transparent colour would leave the frame colour in place and there would be no hole.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(hole, Qt::transparent);
    return image;
}

// The aperture is given in pixels of the bezel picture at scale 1. Callers here pass either one
// radius for the four corners or separate radii with a radius of 0, never two competing values.
Bezel record(QSize size, QRectF screen, double radius = 0, std::optional<CornerRadii> radii = std::nullopt) {
    Bezel bezel;
    bezel.name = QStringLiteral("Test Phone");
    bezel.bezelFile = QStringLiteral("Test Phone.png");
    bezel.imageWidth = size.width();
    bezel.imageHeight = size.height();
    bezel.aperture = Aperture{screen.x(), screen.y(), screen.width(), screen.height(), radius, radii};
    return bezel;
}

ComposeSettings on(BackgroundStyle background) {
    return ComposeSettings{background};
}

// Four vertical stripes of equal width, left to right.
const QList<QColor> stripeColors = {QColor(250, 250, 0), QColor(0, 250, 250), QColor(250, 0, 250),
                                    QColor(0, 250, 0)};
// The width must be a multiple of four. At 80 the stripes start at 0, 20, 40 and 60 and are 20
// wide; at 82 they would start at 0, 20, 41 and 61, still 20 wide, and columns 40 and 81 would
// keep uninitialised pixels.
QImage stripes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(size.width() * i / 4, 0, size.width() / 4, size.height()), stripeColors.at(i));
    return image;
}

// The coordinates go into the failure message because many checks share one test, and the names
// are in #AARRGGBB form so that a difference in alpha alone can be seen.
void expectColor(const QImage &image, int x, int y, QColor expected, int tolerance, const std::string &what) {
    const QColor actual = image.pixelColor(x, y); // straight, whatever the layout
    EXPECT_TRUE(Fixtures::near(actual, expected, tolerance))
        << what << " at (" << x << ", " << y << "): got " << actual.name(QColor::HexArgb).toStdString()
        << ", expected " << expected.name(QColor::HexArgb).toStdString();
}

// Runs the operation and checks both the case and the text of the error. The expected text does
// not depend on the case passed in, so the cases used here have to share one description.
template <typename F> void expectComposeError(F &&operation, ComposeError::Case expected) {
    try {
        operation();
        // Reached only when the operation returns normally. An exception of another type is not
        // caught here; it reaches GoogleTest, which fails the test.
        ADD_FAILURE() << "no ComposeError was thrown";
    } catch (const ComposeError &error) {
        EXPECT_EQ(error.errorCase(), expected);
        EXPECT_EQ(error.description(),
                  QStringLiteral("合成用のグラフィックスコンテキストを作れませんでした"));
    }
}

// A 120 x 220 device with its body at (10, 10, 100, 200) and its screen at (20, 30, 80, 160).
const QSize smallSize(120, 220);
const QRect smallScreen(20, 30, 80, 160);
// Built during static initialisation, which follows the order of definition within a file, so this
// must stay below frameColor, smallSize and smallScreen. The frame it leaves around the window is
// 10 pixels wide at the sides and 20 at top and bottom.
const QImage smallDevice = device(smallSize, QRect(10, 10, 100, 200), smallScreen);
const Bezel smallBezel = record(smallSize, smallScreen);

} // namespace

// Sizes are the bezel's image size times the scale, with halves rounded up and two floors: one for
// the scale and one for the resulting sides.
TEST(Composer, OutputSizeRoundsHalvesAwayAndHasAFloor) {
    const Bezel bezel = record(QSize(1179, 2556), QRectF(50, 50, 1000, 2000));
    EXPECT_EQ(Composer::outputSize(bezel, 0.5), (PixelSize{590, 1278})) << "589.5 rounds up";
    // The scale is raised to 0.01, giving 11.79 and 25.56, which round to 12 and 26. Negative
    // scales end at the same floor.
    EXPECT_EQ(Composer::outputSize(bezel, 0), (PixelSize{12, 26})) << "0.01 is the smallest scale";
    EXPECT_EQ(Composer::outputSize(bezel, -3), (PixelSize{12, 26}));
    // Comparisons with NaN are false, so a clamp can let it through depending on the order of its
    // operands. This holds the result to the floor as well.
    EXPECT_EQ(Composer::outputSize(bezel, std::nan("")), (PixelSize{12, 26}));
    EXPECT_EQ(Composer::outputSize(bezel, 1), (PixelSize{1179, 2556}));
    // Here the scale is allowed but 10 x 0.01 is 0.1, which rounds to 0; a side still never falls
    // below one pixel.
    EXPECT_EQ(Composer::outputSize(record(QSize(10, 10), QRectF(1, 1, 8, 8)), 0.01), (PixelSize{1, 1}));
}

TEST(Composer, ComposeIsTransparentAroundTheDevice) {
    // A null screenshot is valid input: the window is then painted black instead of being left as
    // a hole, even over a transparent background.
    const QImage out = Composer::compose(QImage(), smallBezel, smallDevice,
                                         on(BackgroundStyle::transparent()), ScreenCrop::fit, 1);
    ASSERT_EQ(out.size(), smallSize);
    EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(out.colorSpace(), QColorSpace(QColorSpace::SRgb));
    expectColor(out, 3, 3, Qt::transparent, 0, "surround");
    EXPECT_EQ(qAlpha(out.pixel(3, 3)), 0);
    // x 15 lies between the body's left edge at 10 and the window's at 20. The next point, (60,
    // 110), is the middle of the window: 20 + 80 / 2 and 30 + 160 / 2.
    expectColor(out, 15, 100, frameColor, 0, "frame");
    expectColor(out, 60, 110, Qt::black, 0, "empty screen window");
}

TEST(Composer, ComposeFittedIsOpaqueAndWhiteWhereNothingIsPainted) {
    // The 120 x 220 bezel already has the canvas's height, so its scale is 1 and the spare 120
    // columns are split into 60 on either side. That is the 60 added to the x values below.
    const QImage out = Composer::composeFitted(
        QImage(), smallBezel, smallDevice, on(BackgroundStyle::transparent()), ScreenCrop::fit, {240, 220});
    ASSERT_EQ(out.size(), QSize(240, 220));
    // RGB32 has no alpha, so whatever stays transparent in compose has to get a colour here, and
    // that colour is white.
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_FALSE(out.hasAlphaChannel());
    EXPECT_EQ(out.colorSpace(), QColorSpace(QColorSpace::SRgb));
    expectColor(out, 3, 3, Qt::white, 0, "band beside the device");
    expectColor(out, 60 + 3, 3, Qt::white, 0, "transparent surround of the device");
    expectColor(out, 60 + 60, 110, Qt::black, 0, "empty screen window");
}

TEST(Composer, ExportUsesTheCanvasOnlyWhenOneIsGiven) {
    const QImage screenshot = stripes(QSize(80, 160));
    const ComposeSettings settings = on(BackgroundStyle::solid(blue));
    // Paints the whole export in a single call and returns the surface. An empty canvas means the
    // bezel's own size at scale 1; a given one means the fitted layout.
    const auto exported = [&](const std::optional<PixelSize> &canvas) {
        Composer::Composition composition = Composer::prepareForExport(screenshot, smallBezel, smallDevice,
                                                                       settings, ScreenCrop::fit, canvas);
        // The surface must not be read before paintRows has covered its rows. The range is
        // half-open, so the height itself is the end.
        composition.paintRows(0, composition.surface.height());
        return composition.surface;
    };
    EXPECT_EQ(exported({}),
              Composer::compose(screenshot, smallBezel, smallDevice, settings, ScreenCrop::fit, 1));
    EXPECT_EQ(exported(PixelSize{240, 220}), Composer::composeFitted(screenshot, smallBezel, smallDevice,
                                                                     settings, ScreenCrop::fit, {240, 220}));
}

TEST(Composer, SolidBackgroundsCoverTheCanvas) {
    // An alpha of 0.5 is 127.5 in eight bits. compose stores it as alpha 128 with the red intact,
    // while the fitted canvas mixes it with white, so green and blue become 127 or 128; hence the
    // tolerance of 1.
    const RGBAColor halfRed{1, 0, 0, 0.5};
    const QImage composed = Composer::compose(QImage(), smallBezel, smallDevice,
                                              on(BackgroundStyle::solid(halfRed)), ScreenCrop::fit, 1);
    expectColor(composed, 3, 3, QColor(255, 0, 0, 128), 1, "half-transparent colour on transparent");
    // At scale 1 the bezel starts at (400 - 120) / 2 = 140, so x 3 lies in the band and x 143 in
    // the device's transparent surround. Equal colours there show that the background runs on
    // under the bezel without being painted twice.
    const QImage fitted = Composer::composeFitted(
        QImage(), smallBezel, smallDevice, on(BackgroundStyle::solid(halfRed)), ScreenCrop::fit, {400, 220});
    expectColor(fitted, 3, 3, QColor(255, 127, 127), 1, "half-transparent colour over white, band");
    expectColor(fitted, 140 + 3, 3, QColor(255, 127, 127), 1, "half-transparent colour over white, surround");
    const QImage opaque = Composer::composeFitted(
        QImage(), smallBezel, smallDevice, on(BackgroundStyle::solid(blue)), ScreenCrop::fit, {400, 220});
    expectColor(opaque, 399, 219, Qt::blue, 0, "opaque colour");
}

TEST(Composer, GradientEndsLandOnTheExtremeCorners) {
    // 100 x 200 canvas; the device is small and central so the corners show the background.
    const QSize size(100, 200);
    // The body covers x 35 to 64 and y 85 to 114, which leaves the corners, and the points at x 10
    // used further down, to the background alone.
    const QRect screen(40, 90, 20, 20);
    const QImage bezelImage = device(size, QRect(35, 85, 30, 30), screen);
    const Bezel bezel = record(size, screen);
    const QColor r(255, 0, 0), b(0, 0, 255);
    struct Case {
        double angle;
        QColor topLeft, topRight, bottomRight, bottomLeft;
    };
    // Angles turn clockwise as seen on screen, because y grows downwards: 0 points right and 90
    // points down. The last two rows check that angles outside 0 to 360 wrap around.
    const Case cases[] = {
        {0, r, b, b, r},   // left to right
        {90, r, r, b, b},  // top to bottom
        {180, b, r, r, b}, // right to left
        {270, b, b, r, r}, // bottom to top
        {-90, b, b, r, r}, // the same as 270
        {450, r, r, b, b}, // the same as 90
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees");
        const QImage out =
            Composer::compose(QImage(), bezel, bezelImage, on(BackgroundStyle::gradient(red, blue, c.angle)),
                              ScreenCrop::fit, 1);
        // The tolerance of 4 is for pixel centres: the corner pixel's centre lies half a pixel
        // inside the canvas, so over 100 columns the mix has already moved by 0.5 %, about one
        // step of 255.
        expectColor(out, 0, 0, c.topLeft, 4, "top-left");
        expectColor(out, 99, 0, c.topRight, 4, "top-right");
        expectColor(out, 99, 199, c.bottomRight, 4, "bottom-right");
        expectColor(out, 0, 199, c.bottomLeft, 4, "bottom-left");
    }
    const QImage vertical = Composer::compose(
        QImage(), bezel, bezelImage, on(BackgroundStyle::gradient(red, blue, 90)), ScreenCrop::fit, 1);
    expectColor(vertical, 10, 100, QColor(128, 0, 128), 3, "middle row: the even mix");
    // Along 45 degrees this canvas measures 100 cos 45 + 200 sin 45, about 212 pixels, from corner
    // to corner. A longer gradient line would leave mixed colours at both ends.
    const QImage diagonal = Composer::compose(
        QImage(), bezel, bezelImage, on(BackgroundStyle::gradient(red, blue, 45)), ScreenCrop::fit, 1);
    expectColor(diagonal, 0, 0, r, 4, "45 degrees, top-left");
    expectColor(diagonal, 99, 199, b, 4, "45 degrees, bottom-right");
    // On the fitted canvas the gradient spans the whole canvas, not only the bezel.
    const QImage fitted =
        Composer::composeFitted(QImage(), bezel, bezelImage, on(BackgroundStyle::gradient(red, blue, 0)),
                                ScreenCrop::fit, {400, 200});
    expectColor(fitted, 0, 100, r, 4, "fitted, left edge");
    expectColor(fitted, 399, 100, b, 4, "fitted, right edge");
}

// Tells mixing of straight colours from mixing of premultiplied ones. Halfway from opaque red to
// fully transparent blue, straight mixing gives half red and half blue at half alpha;
// premultiplied mixing would lose the blue, whose weight is 0, and give pure red at half alpha.
TEST(Composer, GradientKeepsStraightAlpha) {
    const QSize size(100, 200);
    const QRect screen(40, 90, 20, 20);
    const QImage out =
        Composer::compose(QImage(), record(size, screen), device(size, QRect(35, 85, 30, 30), screen),
                          on(BackgroundStyle::gradient(red, RGBAColor{0, 0, 1, 0}, 90)), ScreenCrop::fit, 1);
    // Halfway the components are half red, half blue at half alpha.
    expectColor(out, 10, 100, QColor(128, 0, 127, 128), 4, "middle row");
}

TEST(Composer, FitAndFillPlaceTheScreenshotInTheWindow) {
    // A 1000 x 1000 screenshot in a 500 x 1000 window at (50, 50).
    const QSize size(600, 1100);
    const QRect screen(50, 50, 500, 1000);
    const QImage bezelImage = device(size, QRect(0, 0, 600, 1100), screen);
    const Bezel bezel = record(size, screen);
    const QImage shot = stripes(QSize(1000, 1000));
    const ComposeSettings none = on(BackgroundStyle::transparent());

    // Fit takes the smaller of 500 / 1000 and 1000 / 1000. At 0.5 a stripe is 125 pixels wide,
    // starting at x 50, so x 300 is where the third stripe begins.
    const QImage fit = Composer::compose(shot, bezel, bezelImage, none, ScreenCrop::fit, 1);
    // Drawn 500 x 500 from y 300 to 800: black bands of 250 above and below inside the window.
    expectColor(fit, 300, 60, Qt::black, 0, "fit, band above");
    // Checks near an edge of the picture keep two rows away from it, here 298 and 302 around 300,
    // so that smoothing at the edge cannot decide the result.
    expectColor(fit, 300, 298, Qt::black, 0, "fit, band above, last row");
    expectColor(fit, 300, 1040, Qt::black, 0, "fit, band below");
    expectColor(fit, 50 + 10, 550, stripeColors[0], 2, "fit, first stripe");
    expectColor(fit, 550 - 10, 550, stripeColors[3], 2, "fit, last stripe");
    expectColor(fit, 300, 302, stripeColors[2], 2, "fit, top row of the picture");

    // Fill takes the larger ratio, 1, and centres the picture on the window's middle at x 300. It
    // then runs from -200 to 800, so the window's columns 50 to 549 show the screenshot's columns
    // 250 to 749.
    const QImage fill = Composer::compose(shot, bezel, bezelImage, none, ScreenCrop::fill, 1);
    // Drawn 1000 x 1000: the window shows the middle half, stripes 2 and 3.
    expectColor(fill, 50 + 10, 60, stripeColors[1], 2, "fill, left edge");
    expectColor(fill, 550 - 10, 1040, stripeColors[2], 2, "fill, right edge");

    // A tenth of the window's height (100 pixels) further down.
    const QImage moved = Composer::compose(shot, bezel, bezelImage, none, ScreenCrop{0, 0, 0.1}, 1);
    // The picture keeps its fitted size of 500 x 500 and only its position changes: it now covers
    // rows 400 to 899 instead of 300 to 799.
    expectColor(moved, 300, 398, Qt::black, 0, "moved, above");
    expectColor(moved, 300, 402, stripeColors[2], 2, "moved, top row");
    expectColor(moved, 300, 898, stripeColors[2], 2, "moved, bottom row");
    expectColor(moved, 300, 902, Qt::black, 0, "moved, below");
}

TEST(Composer, FittedCanvasCentresTheBezel) {
    // 1000 x 2000 into 1320 x 2868: scale 1.32, the bezel 1320 x 2640 from y 114 to 2754.
    const QSize size(1000, 2000);
    const QRect screen(100, 100, 800, 1800);
    const QImage bezelImage = device(size, QRect(0, 0, 1000, 2000), screen);
    const QImage out =
        Composer::composeFitted(QImage(), record(size, screen), bezelImage, on(BackgroundStyle::solid(blue)),
                                ScreenCrop::fit, {1320, 2868});
    ASSERT_EQ(out.size(), QSize(1320, 2868));
    // Row 113 is the last of the band and 114 the first of the bezel; at the other end 2753 is the
    // last bezel row and 2754 the first of the band. The frame is checked one row further in and
    // with a tolerance, because the bezel is scaled.
    expectColor(out, 660, 113, Qt::blue, 0, "band above");
    expectColor(out, 660, 115, frameColor, 2, "top of the bezel");
    expectColor(out, 0, 1000, frameColor, 2, "left edge of the bezel");
    expectColor(out, 1319, 1000, frameColor, 2, "right edge of the bezel");
    expectColor(out, 660, 2752, frameColor, 2, "bottom of the bezel");
    expectColor(out, 660, 2754, Qt::blue, 0, "band below");
    expectColor(out, 660, 1434, Qt::black, 0, "screen window");
}

TEST(Composer, ClipFollowsTheWindowOutlineCornerByCorner) {
    // The hole is square, the record rounds only the top-left corner: outside that rounded
    // corner the background shows through, every other corner shows the screenshot.
    const QSize size(300, 400);
    const QRect screen(50, 50, 200, 300);
    // The screenshot has the window's exact size, so it is drawn unscaled and the green can be
    // compared without a tolerance.
    const QImage shot = Fixtures::filled(QSize(200, 300), Qt::green, QImage::Format_RGB32);
    const Bezel bezel = record(size, screen, 0, CornerRadii{60, 0, 0, 0});
    const QImage out = Composer::compose(shot, bezel, device(size, QRect(0, 0, 300, 400), screen),
                                         on(BackgroundStyle::transparent()), ScreenCrop::fill, 1);
    // The 60-pixel arc has its centre at (110, 110). This pixel's centre is 57.5 away from it both
    // ways, about 81 in all, so it lies outside the arc. The bezel picture has its hole there too,
    // which leaves nothing to cover the transparent background.
    EXPECT_EQ(qAlpha(out.pixel(52, 52)), 0) << "top-left corner is cut";
    expectColor(out, 247, 52, Qt::green, 0, "top-right corner");
    expectColor(out, 247, 347, Qt::green, 0, "bottom-right corner");
    expectColor(out, 52, 347, Qt::green, 0, "bottom-left corner");
    expectColor(out, 150, 200, Qt::green, 0, "middle");
}

TEST(Composer, StrongReductionsAreSmoothedNotAliased) {
    // One-pixel checks reduced ten times average to grey; sampling would pick black or white.
    QImage checks(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QSize size(1200, 1200);
    const QRect screen(100, 100, 1000, 1000);
    const QImage out =
        Composer::compose(checks, record(size, screen), device(size, QRect(0, 0, 1200, 1200), screen),
                          on(BackgroundStyle::transparent()), ScreenCrop::fill, 0.1);
    ASSERT_EQ(out.size(), QSize(120, 120));
    // The window covers 10 to 109 after the reduction, and the samples run from 15 to 99, clear of
    // its edges. Half the pixels of a 10 x 10 block are white, for a mean of 127.5; the wide
    // tolerance leaves room for the filter while still ruling out black and white.
    for (int y = 15; y < 105; y += 7)
        for (int x = 15; x < 105; x += 7)
            EXPECT_NEAR(qGray(out.pixel(x, y)), 128, 24) << "at (" << x << ", " << y << ")";
}

TEST(Composer, StrongReductionsKeepTheColoursOfPaletteImages) {
    // A one-colour screenshot stored with a two-entry palette, as image tools write flat colours.
    QImage flat(1000, 1000, QImage::Format_Mono);
    flat.setColorTable({qRgb(40, 160, 220), qRgb(255, 255, 255)});
    // For a Mono image the fill value is a palette index, not a colour: 0 selects the blue entry.
    // The expected colour can therefore come out only if the reduction takes the colour table into
    // account.
    flat.fill(0);
    const QSize size(1200, 1200);
    const QRect screen(100, 100, 1000, 1000);
    const QImage out =
        Composer::compose(flat, record(size, screen), device(size, QRect(0, 0, 1200, 1200), screen),
                          on(BackgroundStyle::transparent()), ScreenCrop::fill, 0.1);
    expectColor(out, 60, 60, QColor(40, 160, 220), 2, "reduced palette screenshot");
}

// Both inputs can carry a colour space of their own, and the result is sRGB, so the screenshot and
// the bezel have to be converted separately. Each is tagged here and compared with Qt's own
// conversion of the same colour.
TEST(Composer, ConvertsOtherColourSpacesToSrgb) {
    const QColor raw(200, 100, 50);
    QImage p3 = Fixtures::filled(QSize(80, 160), raw, QImage::Format_RGB32);
    // setColorSpace only tags the image. The stored numbers stay as they are and from here on mean
    // Display P3 values.
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QColor expected = p3.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).pixelColor(0, 0);
    // Guards the test itself: if the two colours were nearly equal, the checks below would pass
    // without any conversion.
    ASSERT_FALSE(Fixtures::near(expected, raw, 6)) << "fixture: P3 and sRGB numbers should differ";

    QImage p3Bezel = smallDevice.copy();
    p3Bezel.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is tagged and handed on, so no painter
        // is active on it by then.
        QPainter painter(&p3Bezel);
        painter.fillRect(QRect(10, 10, 100, 200), raw);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(smallScreen, Qt::transparent);
    }
    p3Bezel.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage out =
        Composer::compose(p3, smallBezel, p3Bezel, on(BackgroundStyle::transparent()), ScreenCrop::fill, 1);
    expectColor(out, 60, 110, expected, 2, "screenshot");
    expectColor(out, 15, 100, expected, 2, "bezel frame");
}

TEST(Composer, ErrorsForCanvasesThatCannotExist) {
    // A side of zero or less, in either direction, has to end in an error, not in an empty
    // picture.
    for (const PixelSize canvas : {PixelSize{0, 100}, PixelSize{100, 0}, PixelSize{-5, 100}}) {
        SCOPED_TRACE(testing::Message() << canvas.width << " x " << canvas.height);
        expectComposeError(
            [&] {
                Composer::composeFitted(QImage(), smallBezel, smallDevice, on(BackgroundStyle::transparent()),
                                        ScreenCrop::fit, canvas);
            },
            ComposeError::Case::contextCreationFailed);
    }
    EXPECT_EQ(ComposeError(ComposeError::Case::imageCreationFailed).description(),
              ComposeError(ComposeError::Case::contextCreationFailed).description());
}

TEST(Composer, ZeroSizedWindowPaintsNoScreenshot) {
    // The window is 160 high but has no width, while the hole in the bezel picture stays 80 wide.
    // Even the black backing of an empty window must be missing, so the checked pixel keeps an
    // alpha of 0.
    const Bezel bezel = record(smallSize, QRectF(20, 30, 0, 160));
    const QImage out = Composer::compose(Fixtures::filled(QSize(50, 50), Qt::green), bezel, smallDevice,
                                         on(BackgroundStyle::transparent()), ScreenCrop::fill, 1);
    EXPECT_EQ(qAlpha(out.pixel(60, 110)), 0) << "the hole shows the background, nothing was drawn in it";
}

// The encoder paints each band of rows on the thread that encodes it, and compose() paints large
// pictures in bands too; every way must give the pixels and the file of painting in one pass,
// whatever the layout, background, size or crop.
TEST(Composer, BandedEncodingGivesTheFileOfComposingFirst) {
    const QSize bezelSize(700, 1400);
    const QRect screen(50, 60, 600, 1280);
    QImage frame = device(bezelSize, QRect(8, 0, 684, 1400), screen);
    const Bezel portrait = record(bezelSize, screen, 70);
    QImage shot = ImagingFixtures::photoLike(QSize(603, 1311), 3);
    QImage p3Shot = shot.copy();
    p3Shot.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage landscapeFrame = *ImageRotation::rotate(frame, Rotation(3));
    const Bezel landscape = portrait.turned(BezelOrientation::landscape);
    const BackgroundStyle gradient = BackgroundStyle::gradient({0.2, 0.3, 0.9, 1}, {0.7, 0.3, 0.8, 0.6}, 33);
    const BackgroundStyle solid = BackgroundStyle::solid({0.1, 0.8, 0.4, 0.5});
    // The reference members avoid copying the fixtures. The temporary QImage() in the last row
    // lives as long as the array, because it is bound in a braced initialiser. The scale counts
    // only where no canvas is given.
    const struct {
        const char *what;
        const QImage &screenshot;
        const Bezel &bezel;
        const QImage &bezelImage;
        BackgroundStyle background;
        std::optional<PixelSize> canvas;
        double scale;
        ScreenCrop crop;
    } cases[] = {
        {"gradient canvas, fit", shot, portrait, frame, gradient, PixelSize{1320, 2868}, 1, ScreenCrop::fit},
        {"own size, transparent, fill", shot, portrait, frame, BackgroundStyle::transparent(), std::nullopt,
         1, ScreenCrop::fill},
        {"own size, translucent solid", p3Shot, portrait, frame, solid, std::nullopt, 1, ScreenCrop::fit},
        {"reduced below half", shot, portrait, frame, gradient, std::nullopt, 0.45, ScreenCrop::fill},
        {"enlarged", shot, portrait, frame, solid, std::nullopt, 1.7, {1.4, 0.1, -0.2}},
        {"turned bezel on a landscape canvas", shot, landscape, landscapeFrame, gradient,
         PixelSize{2868, 1320}, 1, ScreenCrop::fill},
        {"narrow canvas, transparent", p3Shot, landscape, landscapeFrame, BackgroundStyle::transparent(),
         PixelSize{333, 1811}, 1, ScreenCrop::fit},
        {"no screenshot", QImage(), portrait, frame, gradient, PixelSize{900, 1700}, 1, ScreenCrop::fit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ComposeSettings settings = on(c.background);
        const QImage whole =
            c.canvas
                ? Composer::composeFitted(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, *c.canvas)
                : Composer::compose(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, c.scale);
        const Composer::Composition banded =
            c.canvas
                ? Composer::prepareFitted(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, *c.canvas)
                : Composer::prepare(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, c.scale);
        const QByteArray expected = PngEncoder::encode(whole);
        // With too few IDAT chunks the file could have been painted in one piece, and the
        // comparison below would prove nothing about bands.
        ASSERT_GT(ImagingFixtures::pngChunks(expected).count(QStringLiteral("IDAT")), 2)
            << "fixture: several bands";
        // Compared inside EXPECT_TRUE so that a failure does not print two whole files as bytes.
        EXPECT_TRUE(PngEncoder::encode(banded.surface, banded.paintRows) == expected);
        // Must follow the encoding, since it is the encoder's calls to paintRows that put the
        // pixels into this surface.
        EXPECT_EQ(banded.surface, whole) << "the painted surface is the composed picture";
        // Prepared afresh, because the surface of the banded composition has been painted already.
        const Composer::Composition onePass =
            c.canvas
                ? Composer::prepareFitted(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, *c.canvas)
                : Composer::prepare(c.screenshot, c.bezel, c.bezelImage, settings, c.crop, c.scale);
        onePass.paintRows(0, onePass.surface.height());
        EXPECT_EQ(onePass.surface, whole) << "painting in one pass gives other pixels";
    }
}

// A band clips to the part of the window's outline that reaches its rows; bands down to a single
// row, over windows whose edges and corners fall between pixels, give one pass's pixels.
TEST(Composer, BandsOfAnyHeightPaintThePixelsOfOnePass) {
    const QSize bezelSize(333, 517);
    const QRectF screen(20.3, 31.7, 290.6, 455.2);
    // The aligned rectangle is the smallest whole-pixel one around the window: 20.3 to 310.9
    // becomes 20 to 311, and 31.7 to 486.9 becomes 31 to 487. The hole is thus 291 x 456, the size
    // of the screenshot, and never cuts into the window.
    const QImage frame = device(bezelSize, QRect(4, 0, 325, 517), screen.toAlignedRect());
    const QImage shot = ImagingFixtures::photoLike(QSize(291, 456), 5);
    const Bezel mixedCorners = record(bezelSize, screen, 0, CornerRadii{60, 12.5, 0, 90.25});
    // Half the window's width is 145.3, so a radius of 144 leaves a straight piece of only 2.6
    // pixels between the upper corners, and likewise between the lower ones.
    const Bezel round = record(bezelSize, screen, 144);
    const Bezel square = record(bezelSize, screen);
    const struct {
        const char *what;
        const Bezel &bezel;
        double scale;
    } cases[] = {
        {"corners of their own", mixedCorners, 1},
        {"round, reduced", round, 0.77},
        {"square, enlarged", square, 1.37},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ComposeSettings settings = on(BackgroundStyle::transparent());
        const Composer::Composition onePass =
            Composer::prepare(shot, c.bezel, frame, settings, ScreenCrop::fit, c.scale);
        onePass.paintRows(0, onePass.surface.height());
        for (const int rows : {1, 2, 7, 61}) {
            SCOPED_TRACE(testing::Message() << "bands of " << rows << " rows");
            const Composer::Composition banded =
                Composer::prepare(shot, c.bezel, frame, settings, ScreenCrop::fit, c.scale);
            // The band heights need not divide the surface, so the end is clamped: 517 rows in
            // bands of 61 give eight full bands and a last one of 29.
            for (int first = 0; first < banded.surface.height(); first += rows)
                banded.paintRows(first, std::min(first + rows, banded.surface.height()));
            EXPECT_EQ(banded.surface, onePass.surface);
        }
    }
}

// The screenshot's rows arrive a few at a time on another thread while the bands are painted and
// encoded; rows not in yet hold noise, so a band that drew one before it came would show it in a
// file other than that of the screenshot in full.
TEST(Composer, BandsWaitForTheScreenshotRowsTheyDraw) {
    const QSize bezelSize(700, 1400);
    const QRect screen(50, 60, 600, 1280);
    const QImage frame = device(bezelSize, QRect(8, 0, 684, 1400), screen);
    const Bezel portrait = record(bezelSize, screen, 70);
    const QImage opaque = ImagingFixtures::photoLike(QSize(603, 1311), 3);
    const QImage translucent = ImagingFixtures::photoLike(QSize(603, 1311), 4, true);
    QImage p3Shot = opaque.copy();
    p3Shot.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage grey = opaque.convertToFormat(QImage::Format_Grayscale8);
    const BackgroundStyle gradient = BackgroundStyle::gradient({0.2, 0.3, 0.9, 1}, {0.7, 0.3, 0.8, 0.6}, 33);
    const struct {
        const char *what;
        const QImage &screenshot;
        std::optional<PixelSize> canvas;
        ScreenCrop crop;
    } cases[] = {
        {"canvas, fit", opaque, PixelSize{1320, 2868}, ScreenCrop::fit},
        {"own size, translucent screenshot", translucent, std::nullopt, ScreenCrop::fit},
        {"own size, zoomed past the bottom", opaque, std::nullopt, {1.6, 0, 0.3}},
        {"canvas, converted colours", p3Shot, PixelSize{1320, 2868}, ScreenCrop::fill},
        {"canvas, reduced below half", opaque, PixelSize{300, 650}, ScreenCrop::fit},
        {"grey screenshot", grey, std::nullopt, ScreenCrop::fill},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ComposeSettings settings = on(gradient);
        const Composer::Composition whole =
            Composer::prepareForExport(c.screenshot, portrait, frame, settings, c.crop, c.canvas);
        const QByteArray expected = PngEncoder::encode(whole.surface, whole.paintRows);
        QImage arriving = ImagingFixtures::photoLike(c.screenshot.size(), 9, c.screenshot.hasAlphaChannel())
                              .convertToFormat(c.screenshot.format());
        arriving.setColorSpace(c.screenshot.colorSpace());
        // Taken before the image is shared. bits() detaches a shared QImage, so calling it after
        // the composition has taken a copy could send the rows to memory that the painting never
        // reads.
        uchar *bits = arriving.bits();
        ArrivingRows rows(arriving.height());
        std::thread filler([&] {
            // Batches of eight rows, with the last one clamped: 1311 rows give 163 full batches
            // and one of 7.
            for (int y = 0; y < arriving.height(); y += 8) {
                const int last = std::min(arriving.height(), y + 8);
                for (int r = y; r < last; ++r)
                    std::memcpy(bits + qsizetype(r) * arriving.bytesPerLine(), c.screenshot.constScanLine(r),
                                size_t(c.screenshot.bytesPerLine()));
                // Says how many rows from the top are complete, so it must come after their copy;
                // announced earlier, a band could read noise.
                rows.arrive(last);
                // Spreads the 164 batches over at least 16 milliseconds, so that rows are still
                // arriving while bands are being painted.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        const Composer::Composition banded =
            Composer::prepareForExport(arriving, portrait, frame, settings, c.crop, c.canvas, &rows);
        // Deliberately not an ASSERT, which would return before the join; destroying a thread that
        // is still joinable terminates the program.
        EXPECT_TRUE(PngEncoder::encode(banded.surface, banded.paintRows) == expected);
        filler.join();
    }
}

// When the screenshot's rows stop arriving, also below what the picture shows, nothing is written.
TEST(Composer, RowsThatStopArrivingWriteNothing) {
    const QImage screenshot = stripes(QSize(80, 160));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.png"));
    // The cases are no row at all, a part of the 160, and all but the last one.
    for (const int arrived : {0, 100, 159}) {
        SCOPED_TRACE(arrived);
        ArrivingRows rows(screenshot.height());
        rows.arrive(arrived);
        rows.fail();
        // Preparing must succeed even though the rows have failed already: only writePNG stands
        // inside EXPECT_THROW, because the error is meant to surface when the rows are waited for.
        const Composer::Composition composition =
            Composer::prepareForExport(screenshot, smallBezel, smallDevice, on(BackgroundStyle::solid(blue)),
                                       ScreenCrop::fit, PixelSize{1200, 1100}, &rows);
        EXPECT_THROW(ImageFile::writePNG(composition.surface, composition.paintRows, path),
                     ArrivingRows::Failed);
        // Neither the target nor a partly written file may be left in the folder.
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

// A band that cannot be painted ends the whole write with its error, and the old file stays.
TEST(Composer, FailedBandWritesNothingAndReportsTheTopmostError) {
    const Composer::Composition composition = Composer::prepareFitted(
        QImage(), smallBezel, smallDevice, on(BackgroundStyle::transparent()), ScreenCrop::fit, {900, 1600});
    // Fails in two bands with different cases. Bands may be painted in any order, yet the error
    // for row 700 has to win over the one for row 1200. This relies on the rows falling into
    // separate bands: one band holding both would throw the lower row's error, which is tested
    // first.
    const auto failing = [&](int first, int last) {
        if (first <= 1200 && 1200 < last)
            throw ComposeError(ComposeError::Case::imageCreationFailed);
        if (first <= 700 && 700 < last)
            throw ComposeError(ComposeError::Case::contextCreationFailed);
        composition.paintRows(first, last);
    };
    QTemporaryDir dir;
    const QString path = Fixtures::save(Fixtures::filled(QSize(4, 4), Qt::red), dir.filePath("out.png"));
    // The old contents are kept so that the comparison after the failed write shows the file
    // untouched, not merely present.
    const QByteArray before = ImagingFixtures::readAll(path);
    expectComposeError([&] { ImageFile::writePNG(composition.surface, failing, path); },
                       ComposeError::Case::contextCreationFailed);
    EXPECT_EQ(ImagingFixtures::readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.png")})
        << "no leftovers";
    // The file is written while the picture is painted; where none can be written, the painting's
    // failure is still the one reported.
    expectComposeError(
        [&] { ImageFile::writePNG(composition.surface, failing, dir.filePath("missing/out.png")); },
        ComposeError::Case::contextCreationFailed);
}
