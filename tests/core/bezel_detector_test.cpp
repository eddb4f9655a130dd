// SPDX-License-Identifier: MIT
#include "bezel_detector.h"

#include "fixtures.h"
#include "values_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// An opaque image whose pixels are transparent where the predicate holds.
QImage shape(QSize size, const std::function<bool(int x, int y)> &transparent) {
    // The format is not premultiplied, so setPixel stores the colours as given.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, transparent(x, y) ? qRgba(0, 0, 0, 0) : qRgba(40, 40, 40, 255));
    return image;
}

// Without radii the window has one radius for all four corners; with them, radius is still
// compared and holds the rounded mean.
Aperture aperture(double x, double y, double w, double h, double radius,
                  std::optional<CornerRadii> radii = std::nullopt) {
    return Aperture{x, y, w, h, radius, radii};
}

// Passes when detection throws the expected case. A returned window is printed in the failure, and
// an exception of another type leaves the helper and fails the test.
void expectFailure(const QImage &image, BezelDetectorError::Case expected) {
    try {
        const Aperture found = BezelDetector::detect(image);
        ADD_FAILURE() << "found a screen " << testing::PrintToString(found);
    } catch (const BezelDetectorError &error) {
        EXPECT_EQ(error.errorCase(), expected);
        // The text must follow from the case alone, so an error built here from the same case has
        // to read the same.
        EXPECT_EQ(error.description(), BezelDetectorError(expected).description());
    }
}

} // namespace

TEST(BezelDetector, ErrorDescriptions) {
    EXPECT_EQ(BezelDetectorError(BezelDetectorError::Case::cannotReadPixels).description(),
              QStringLiteral("ベゼル画像のピクセルを読み取れませんでした"));
    EXPECT_EQ(BezelDetectorError(BezelDetectorError::Case::noScreenRegion).description(),
              QStringLiteral("画面領域（枠で囲まれた透明部分）が見つかりませんでした"));
}

// Each row draws a window and states the box and corners that detection must return. The box is
// the extent of the enclosed transparent pixels, and the radii count as uniform or separate by
// their spread.
TEST(BezelDetector, FindsTheScreenWindowAndItsCorners) {
    // The walk along each corner's diagonal measures radii in steps of 1 / 0.2929, so the
    // drawn radii below are ones the walk reproduces (41 = 12 steps, 38 = 11, 10 = 3, 7 = 2).
    struct Case {
        const char *name;
        QImage image;
        Aperture expected;
    };
    const QSize size(240, 340);
    const QRect screen(20, 30, 200, 280);
    // Where corners differ too much, the single radius is their rounded mean: 41, 41, 0, 0 gives
    // 20.5 and so 21, and 34, 41, 41, 41 gives 39.25 and so 39. In the latter the spread of 7
    // exceeds 15 percent of even the largest radius, which is 6.15.
    const Case cases[] = {
        {"square corners", Fixtures::frame(size, screen), aperture(20, 30, 200, 280, 0)},
        {"equal rounded corners", Fixtures::frame(size, screen, 20, 20, 20, 20),
         aperture(20, 30, 200, 280, 20)},
        {"top corners rounded only", Fixtures::frame(size, screen, 41, 41, 0, 0),
         aperture(20, 30, 200, 280, 21, CornerRadii{41, 41, 0, 0})},
        {"spread of 3 counts as uniform", Fixtures::frame(size, screen, 7, 7, 10, 10),
         aperture(20, 30, 200, 280, 9)},
        {"spread within 15 percent counts as uniform", Fixtures::frame(size, screen, 38, 41, 38, 41),
         aperture(20, 30, 200, 280, 40)},
        {"spread beyond 15 percent", Fixtures::frame(size, screen, 34, 41, 41, 41),
         aperture(20, 30, 200, 280, 39, CornerRadii{34, 41, 41, 41})},
        {"screen one pixel wide", Fixtures::frame(QSize(20, 50), QRect(10, 5, 1, 40)),
         aperture(10, 5, 1, 40, 0)},
        {"smallest image", shape({3, 3}, [](int x, int y) { return x == 1 && y == 1; }),
         aperture(1, 1, 1, 1, 0)},
        // A diamond meets each diagonal 3 steps in (10.2) beyond half of its 11-pixel box; 5.5 rounds up.
        {"radius capped at half the shorter side",
         shape({15, 15}, [](int x, int y) { return std::abs(x - 7) + std::abs(y - 7) <= 5; }),
         aperture(2, 2, 11, 11, 6)},
        // A thin cross never meets the diagonals before their middle.
        {"no diagonal hit is a square corner",
         shape({15, 15},
               [](int x, int y) { return (x == 7 && y > 1 && y < 13) || (y == 7 && x > 1 && x < 13); }),
         aperture(2, 2, 11, 11, 0)},
        {"box spans two enclosed holes",
         shape({100, 100},
               [](int x, int y) {
                   // The columns run from 10 to 74 and the rows from 10 to 84 over both holes,
                   // hence a box of 65 x 75.
                   return (x >= 10 && x < 40 && y >= 10 && y < 40) ||
                          (x >= 70 && x < 75 && y >= 80 && y < 85);
               }),
         aperture(10, 10, 65, 75, 0)},
        // The box's left and right come from one row whose two holes an opaque bar parts.
        {"holes side by side in one row",
         shape({40, 20},
               [](int x, int y) { return y >= 5 && y < 15 && ((x >= 4 && x < 12) || (x >= 25 && x < 33)); }),
         aperture(4, 5, 29, 10, 0)},
        {"surroundings open to the border are not screen",
         shape({30, 30},
               [](int x, int y) {
                   // The surround touches the image border and an opaque ring parts it from the
                   // inner hole, so the inner 10 x 6 pixels alone count.
                   const bool surround = x < 5 || x >= 25 || y < 5 || y >= 25;
                   const bool inner = x >= 10 && x < 20 && y >= 12 && y < 18;
                   return surround || inner;
               }),
         aperture(10, 12, 10, 6, 0)},
        {"diagonal contact does not connect",
         shape({5, 5}, [](int x, int y) { return (x == 0 && y == 0) || (x == 1 && y == 1); }),
         aperture(1, 1, 1, 1, 0)},
    };
    for (const Case &c : cases) {
        const Aperture found = BezelDetector::detect(c.image);
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST(BezelDetector, AlphaBelow128IsTransparent) {
    // 127 and 128 sit on either side of the threshold; the other values show that the result does
    // not change further away from it.
    for (const int alpha : {0, 64, 127, 128, 200}) {
        QImage image = Fixtures::filled(QSize(5, 5), QColor(30, 30, 30));
        image.setPixel(2, 2, qRgba(30, 30, 30, alpha));
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        if (alpha < 128)
            EXPECT_EQ(BezelDetector::detect(image), aperture(2, 2, 1, 1, 0));
        else
            expectFailure(image, BezelDetectorError::Case::noScreenRegion);
    }
    // A ring of alpha 128 is opaque, so it encloses the pixel inside it.
    QImage ring = shape(
        {7, 7}, [](int x, int y) { return x == 0 || y == 0 || x == 6 || y == 6 || (x == 3 && y == 3); });
    // The outermost pixels and the centre stay transparent. If 128 counted as transparent, the
    // centre would join the outside and no screen would be left.
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            if (x != 3 || y != 3)
                ring.setPixel(x, y, qRgba(0, 0, 0, 128));
    EXPECT_EQ(BezelDetector::detect(ring), aperture(3, 3, 1, 1, 0));
}

// Detection has to give the same window however the pixels are stored: premultiplied, in another
// channel order, with 16 bits a channel, through a colour table or as alpha alone.
TEST(BezelDetector, ReadsAlphaOfEveryPixelLayout) {
    const QImage frame = Fixtures::frame(QSize(60, 90), QRect(5, 8, 50, 70), 14, 14, 14, 14);
    const Aperture expected = aperture(5, 8, 50, 70, 14);
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888, QImage::Format_RGBA64,
          QImage::Format_RGBA64_Premultiplied, QImage::Format_Indexed8, QImage::Format_Alpha8}) {
        const QImage converted = frame.convertToFormat(format);
        // A conversion that dropped the alpha would make the frame opaque, and the detector would
        // be blamed for the fixture.
        ASSERT_TRUE(converted.hasAlphaChannel()) << "fixture in format " << format << " lost its alpha";
        EXPECT_EQ(BezelDetector::detect(converted), expected) << "format " << format;
    }
}

TEST(BezelDetector, Failures) {
    // Both sides need at least 3 pixels, the least that leaves an inner pixel within a border; the
    // 3 x 3 image above is the smallest that succeeds. An image without alpha counts as opaque,
    // and a hole that reaches the border counts as outside.
    const struct {
        const char *name;
        QImage image;
        BezelDetectorError::Case expected;
    } cases[] = {
        {"2 x 100", Fixtures::frame(QSize(2, 100), QRect(1, 1, 0, 0)),
         BezelDetectorError::Case::cannotReadPixels},
        {"100 x 2", Fixtures::filled(QSize(100, 2), Qt::transparent),
         BezelDetectorError::Case::cannotReadPixels},
        {"null image", QImage(), BezelDetectorError::Case::cannotReadPixels},
        {"fully opaque", Fixtures::filled(QSize(50, 50), Qt::black),
         BezelDetectorError::Case::noScreenRegion},
        {"fully transparent", Fixtures::filled(QSize(50, 50), Qt::transparent),
         BezelDetectorError::Case::noScreenRegion},
        {"no alpha channel",
         Fixtures::frame(QSize(50, 50), QRect(5, 5, 40, 40)).convertToFormat(QImage::Format_RGB32),
         BezelDetectorError::Case::noScreenRegion},
        {"screen open to the border", Fixtures::frame(QSize(50, 80), QRect(0, 10, 40, 60)),
         BezelDetectorError::Case::noScreenRegion},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(c.image, c.expected);
    }
}

TEST(BezelDetector, LargeOutsideNeedsNoDeepCallStack) {
    // A big transparent surround, filled pixel by pixel: recursion would overflow here.
    QImage bezel = Fixtures::filled(QSize(2000, 3000), Qt::transparent);
    // A black frame 600 x 1000 pixels in size and 10 thick stands in the middle, so its hole
    // starts at (710, 1010) and measures 580 x 980. About 5.4 million pixels around it are
    // outside.
    for (int y = 1000; y < 2000; ++y)
        for (int x = 700; x < 1300; ++x)
            bezel.setPixel(x, y, (x < 710 || x >= 1290 || y < 1010 || y >= 1990) ? qRgba(0, 0, 0, 255) : 0);
    EXPECT_EQ(BezelDetector::detect(bezel), aperture(710, 1010, 580, 980, 0));
}
