// SPDX-License-Identifier: MIT
// The bezels the build draws for shipping: their screens are found where they were drawn, their
// names read as intended, and a new library installs them as they are.
#include "bezel_detector.h"
#include "bezel_library.h"
#include "bezel_naming.h"
#include "image_file.h"
#include "library_fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares the bezel files in the build tree with a fixed table of expected names and screen
// sizes. For each row a PNG and its JSON sidecar are located by their shared base name; the
// sidecar gives the drawn geometry, which is checked against what the detector finds in the image
// and what the file name parses to. The last test installs the same folder into an empty library.
// The build must have drawn the files before these tests run, and a bezel added to or dropped from
// the build needs the same change in the table.
const QString shippedFolder = QStringLiteral(SHOTMOUNT_BUILD_DIR "/share/shotmount/Bezels");

// The name is the base name of both files, without an extension. The other strings and the
// orientation are what parsing that name must give, and screen is the size of the aperture in
// image pixels.
struct ShippedBezel {
    const char *name;
    const char *model;
    const char *color;
    std::optional<BezelOrientation> orientation;
    QSize screen;
};

// The watch's file name ends after the colour, so its orientation is nullopt instead of a guess
// from the taller-than-wide screen.
const ShippedBezel shipped[] = {
    {"iPhone 6.3-inch - Black - Portrait",
     "iPhone 6.3-inch",
     "Black",
     BezelOrientation::portrait,
     {1206, 2622}},
    {"iPhone 6.3-inch - Silver - Portrait",
     "iPhone 6.3-inch",
     "Silver",
     BezelOrientation::portrait,
     {1206, 2622}},
    {"iPhone 6.9-inch - Black - Portrait",
     "iPhone 6.9-inch",
     "Black",
     BezelOrientation::portrait,
     {1320, 2868}},
    {"iPad 13-inch - Silver - Portrait", "iPad 13-inch", "Silver", BezelOrientation::portrait, {2064, 2752}},
    {"MacBook 13-inch - Silver - Landscape",
     "MacBook 13-inch",
     "Silver",
     BezelOrientation::landscape,
     {2560, 1600}},
    {"Apple Watch 46mm - Black", "Apple Watch 46mm", "Black", std::nullopt, {416, 496}},
};

QString pngOf(const ShippedBezel &bezel) {
    return QString::fromUtf8(bezel.name) + QStringLiteral(".png");
}

QString sidecarOf(const ShippedBezel &bezel) {
    return shippedFolder + QLatin1Char('/') + QString::fromUtf8(bezel.name) + QStringLiteral(".json");
}

// The detector estimates a radius from where the corner's diagonal meets the screen, so it can be
// a few pixels off the drawn one.
void expectRadiiNear(const CornerRadii &detected, const CornerRadii &drawn) {
    // Pairs the radii corner by corner, so that a mix-up between corners shows when their radii
    // differ by more than the tolerance.
    const double corners[][2] = {{detected.topLeft, drawn.topLeft},
                                 {detected.topRight, drawn.topRight},
                                 {detected.bottomRight, drawn.bottomRight},
                                 {detected.bottomLeft, drawn.bottomLeft}};
    for (const auto &[found, expected] : corners)
        EXPECT_LE(std::abs(found - expected), 4) << "detected radius " << found << ", drawn " << expected;
}

TEST(ShippedBezels, TheBuildTreeHoldsEveryShippedBezelWithItsSidecar) {
    QStringList expected;
    for (const ShippedBezel &bezel : shipped)
        expected << pngOf(bezel) << QString::fromUtf8(bezel.name) + QStringLiteral(".json");
    // The table and the directory listing have different orders, so both lists are sorted first.
    // Comparing them whole means a stray file in the folder fails as well as an absent one.
    expected.sort();
    QStringList found = LibraryFixtures::entries(shippedFolder);
    found.sort();
    EXPECT_EQ(found, expected);
}

TEST(ShippedBezels, DetectionFindsTheDrawnScreen) {
    for (const ShippedBezel &bezel : shipped) {
        SCOPED_TRACE(bezel.name);
        const Bezel sidecar = Bezel::load(sidecarOf(bezel));
        const QImage image = ImageFile::load(shippedFolder + QLatin1Char('/') + pngOf(bezel));
        // These first checks tie the sidecar to its own image. Without them a sidecar left over
        // from another size could only show up as a puzzling detection error below.
        EXPECT_EQ(sidecar.bezelFile, pngOf(bezel));
        EXPECT_EQ(sidecar.imageWidth, image.width());
        EXPECT_EQ(sidecar.imageHeight, image.height());
        EXPECT_EQ(QSizeF(sidecar.aperture.width, sidecar.aperture.height), QSizeF(bezel.screen))
            << "the screen is an App Store screenshot size";

        // The detector gets only the pixels, nothing from the sidecar. The position and size of
        // the screen must match exactly; only the radii have a tolerance.
        const Aperture detected = BezelDetector::detect(image);
        EXPECT_EQ(detected.x, sidecar.aperture.x);
        EXPECT_EQ(detected.y, sidecar.aperture.y);
        EXPECT_EQ(detected.width, sidecar.aperture.width);
        EXPECT_EQ(detected.height, sidecar.aperture.height);
        // Detector and sidecar must agree on whether the corners need separate radii at all. The
        // four values are then compared through radii(), which is called in either case.
        EXPECT_EQ(detected.cornerRadii.has_value(), sidecar.aperture.cornerRadii.has_value());
        expectRadiiNear(detected.radii(), sidecar.aperture.radii());
        EXPECT_LE(std::abs(detected.cornerRadius - sidecar.aperture.cornerRadius), 4);
        // The tolerance of 4 alone would also accept a drawn radius of zero, so the rounding is
        // checked separately.
        EXPECT_GT(sidecar.aperture.cornerRadius, 0) << "the screen corners are rounded";
    }
}

TEST(ShippedBezels, NamesReadAsTheIntendedModelColourAndOrientation) {
    for (const ShippedBezel &bezel : shipped) {
        SCOPED_TRACE(bezel.name);
        // The file name is parsed with its extension, which must not end up in the last part, such
        // as the watch's colour.
        const BezelMeta meta = BezelNaming::parse(pngOf(bezel));
        EXPECT_EQ(meta.model, QString::fromUtf8(bezel.model));
        EXPECT_EQ(meta.color, QString::fromUtf8(bezel.color));
        EXPECT_EQ(meta.orientation, bezel.orientation);
        EXPECT_FALSE(meta.variant.has_value());

        const Bezel sidecar = Bezel::load(sidecarOf(bezel));
        // The display name is the model alone. Colour and orientation have fields of their own,
        // and these must equal what the parser makes of the file name, so that both ways of
        // describing a bezel agree.
        EXPECT_EQ(sidecar.name, QString::fromUtf8(bezel.model));
        EXPECT_EQ(sidecar.model, meta.model);
        EXPECT_EQ(sidecar.color, meta.color);
        EXPECT_EQ(sidecar.orientation, meta.orientation);
        EXPECT_FALSE(sidecar.variant.has_value());
    }
}

TEST(ShippedBezels, TheProgramFindsThemBesideItsExecutable) {
    // The expected path is cleaned because the two are compared as text, where a redundant
    // separator or dot segment would make equal folders differ.
    EXPECT_EQ(BezelLibrary::shippedBezelsDirectory(), QDir::cleanPath(shippedFolder));
}

TEST(ShippedBezels, ANewLibraryInstallsThemFromTheirSidecars) {
    QTemporaryDir root;
    const BezelLibrary library(root.path());
    // The library root is a new, empty directory, so nothing is installed yet and the bundled
    // bezels have to be brought in.
    library.installBundledIfNeeded(shippedFolder);
    const QList<Bezel> installed = library.list();
    // Together with the lookups below, the equal count rules out extra entries. It is an ASSERT
    // because the loop says little once the count is wrong.
    ASSERT_EQ(installed.size(), qsizetype(std::size(shipped)));
    for (const ShippedBezel &bezel : shipped) {
        SCOPED_TRACE(bezel.name);
        const Bezel sidecar = Bezel::load(sidecarOf(bezel));
        // Compares the whole record. Values detected anew could have radii a few pixels off, so a
        // match shows that the sidecar's own values were taken over.
        EXPECT_TRUE(installed.contains(sidecar));
        // The image must arrive byte for byte, not decoded and encoded again.
        EXPECT_EQ(LibraryFixtures::readFile(library.imageURL(sidecar)),
                  LibraryFixtures::readFile(shippedFolder + QLatin1Char('/') + pngOf(bezel)));
    }
}

} // namespace
