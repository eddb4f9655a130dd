// SPDX-License-Identifier: MIT
#include "image_rotation.h"

#include "fixtures.h"
#include "imaging_fixtures.h"

#include <QColorSpace>
#include <gtest/gtest.h>

namespace {

// 3 x 2, every pixel its own colour: red value = column, green value = row.
QImage numbered() {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(10 + x, 20 + y, 99));
    return image;
}

// Where the source pixel (column, row) of a 3 x 2 image ends up.
QPoint sourceOf(QRgb pixel) {
    return {qRed(pixel) - 10, qGreen(pixel) - 20};
}

} // namespace

TEST(ImageRotation, IdentityReturnsTheSameImage) {
    const QImage image = numbered();
    const std::optional<QImage> rotated = ImageRotation::rotate(image, Rotation::none());
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->cacheKey(), image.cacheKey()) << "identity made a new image";
    EXPECT_EQ(rotated->format(), QImage::Format_RGB32);
}

TEST(ImageRotation, QuarterTurnsArePixelPermutations) {
    // For each turn: the result size and, for each result pixel, the source pixel it shows.
    const QImage image = numbered();
    const int w = 3, h = 2;
    struct Case {
        qint64 turns;
        QSize size;
        QPoint (*source)(int c, int r, int w, int h);
    };
    const Case cases[] = {
        {1, {2, 3}, [](int c, int r, int, int h) { return QPoint(r, h - 1 - c); }},
        {2, {3, 2}, [](int c, int r, int w, int h) { return QPoint(w - 1 - c, h - 1 - r); }},
        {3, {2, 3}, [](int c, int r, int w, int) { return QPoint(w - 1 - r, c); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns << " turns");
        const std::optional<QImage> rotated = ImageRotation::rotate(image, Rotation(c.turns));
        ASSERT_TRUE(rotated);
        ASSERT_EQ(rotated->size(), c.size);
        EXPECT_EQ(rotated->format(), QImage::Format_ARGB32_Premultiplied);
        for (int r = 0; r < rotated->height(); ++r)
            for (int col = 0; col < rotated->width(); ++col)
                EXPECT_EQ(sourceOf(rotated->pixel(col, r)), c.source(col, r, w, h))
                    << "result pixel (" << col << ", " << r << ")";
    }
    // The cases read in picture terms: where the source's top-left pixel lands.
    EXPECT_EQ(sourceOf(ImageRotation::rotate(image, Rotation(1))->pixel(1, 0)), QPoint(0, 0)) << "top-right";
    EXPECT_EQ(sourceOf(ImageRotation::rotate(image, Rotation(3))->pixel(0, 2)), QPoint(0, 0))
        << "bottom-left";
    EXPECT_EQ(sourceOf(ImageRotation::rotate(image, Rotation(2))->pixel(2, 1)), QPoint(0, 0))
        << "bottom-right";
}

TEST(ImageRotation, FourQuarterTurnsReproduceTheImage) {
    // Larger than one copying tile and of odd sizes, so tile edges are exercised.
    QImage image =
        ImagingFixtures::photoLike(QSize(131, 70)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb)); // what every turned image carries
    QImage turned = image;
    for (int i = 0; i < 4; ++i) {
        const std::optional<QImage> next = ImageRotation::rotate(turned, Rotation(1));
        ASSERT_TRUE(next);
        turned = *next;
    }
    EXPECT_TRUE(turned == image) << "four clockwise quarter turns changed the pixels";
    EXPECT_TRUE(*ImageRotation::rotate(*ImageRotation::rotate(image, Rotation(1)), Rotation(3)) == image);
}

TEST(ImageRotation, KeepsTheColourSpaceAndTurnsEveryFormat) {
    QImage p3 = numbered();
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(ImageRotation::rotate(p3, Rotation(1))->colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(ImageRotation::rotate(numbered(), Rotation(1))->colorSpace(), QColorSpace(QColorSpace::SRgb))
        << "an image without a colour space is taken as sRGB";

    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_RGBA64, QImage::Format_ARGB32}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const QImage source = Fixtures::bands(QSize(4, 6), {Qt::white, Qt::black}).convertToFormat(format);
        const std::optional<QImage> rotated = ImageRotation::rotate(source, Rotation(1));
        ASSERT_TRUE(rotated);
        ASSERT_EQ(rotated->size(), QSize(6, 4));
        // Turned clockwise, the white top band becomes the right half.
        EXPECT_EQ(QColor(rotated->pixel(5, 0)), QColor(Qt::white));
        EXPECT_EQ(QColor(rotated->pixel(0, 0)), QColor(Qt::black));
    }
}

TEST(ImageRotation, NullImageGivesNothing) {
    EXPECT_EQ(ImageRotation::rotate(QImage(), Rotation(1)), std::nullopt);
}
