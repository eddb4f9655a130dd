// SPDX-License-Identifier: MIT
// The live preview is the picture Composer makes from scratch, through every kind of update.
#include "composer.h"
#include "fixtures.h"
#include "model/app_model_fixture.h"

#include <QColorSpace>
#include <cmath>

namespace {

// Compares the model's live preview with a picture composed anew from the model's current
// screenshot, bezel, settings and crop. SetUp() loads a tagged frame and screenshot, each test
// changes the model step by step, and expectFromScratch() runs after a change, so a stale
// intermediate image shows up at the step that caused it. The expected picture uses the model's
// own images, so this checks updating and not the loading of files.
class PreviewTest : public AppModelTest {
protected:
    void SetUp() override {
        // Display P3 on both sides, so the preview has colours to convert.
        TestBezel drawing = phone(QStringLiteral("p3.png"), QStringLiteral("iPhone 16"));
        Bezel bezel = registerBezel(drawing);
        QImage frame = deviceImage(drawing.image, drawing.screen);
        frame.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        // Replaces the untagged image written by registerBezel(). This must come before start(),
        // so that the model loads the tagged one.
        Fixtures::save(frame, library.imageURL(bezel));
        start();
        QImage shot = bandsImage({500, 1000});
        shot.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        model->loadScreenshot(Fixtures::save(shot, temp.filePath(QStringLiteral("p3-shot.png"))));
        ASSERT_TRUE(model->preview());
        // Guards the setup: had loading turned the screenshot into sRGB, no conversion would be
        // tested.
        ASSERT_NE(model->screenshot()->colorSpace(), QColorSpace(QColorSpace::SRgb));
    }

    // What the preview must show, composed from the model's images as loaded.
    QImage fromScratch() const {
        const Bezel bezel = *model->selectedBezel();
        const PixelSize canvas = *model->exportCanvas();
        // Caps the longer side at 2000 px and never enlarges: 1290 × 2796 becomes 923 × 2000,
        // while 290 × 540 keeps scale 1.
        const double scale = std::min(2000.0 / double(std::max(canvas.width, canvas.height)), 1.0);
        if (model->exportSize())
            return Composer::composeFitted(
                *model->screenshot(), bezel, *model->bezelImage(), model->settings(), model->crop(),
                {std::llround(double(canvas.width) * scale), std::llround(double(canvas.height) * scale)});
        return Composer::compose(*model->screenshot(), bezel, *model->bezelImage(), model->settings(),
                                 model->crop(), scale);
    }

    void expectFromScratch(const char *after) {
        ASSERT_TRUE(model->preview()) << after;
        // The match is exact, with no tolerance for rounding.
        EXPECT_TRUE(*model->preview() == fromScratch()) << "the preview differs after " << after;
    }
};

TEST_F(PreviewTest, EveryUpdateShowsTheComposedPicture) {
    expectFromScratch("loading");
    model->setCrop({1.6, 0, 0});
    for (int step = 1; step <= 5; ++step) {
        model->moveCrop({1.6, 0.03 * step, -0.02 * step}, 8);
        expectFromScratch("a drag update");
    }
    model->setBackgroundKind(BackgroundKind::gradient);
    expectFromScratch("a background change");
    model->rotateClockwise();
    expectFromScratch("turning the screenshot");
    model->setExportSizeID(QStringLiteral("iPhone-1290x2796"));
    expectFromScratch("choosing an App Store size");
    model->moveCrop({2, 0.1, 0.1}, 8);
    expectFromScratch("a drag update on the canvas");
}

TEST_F(PreviewTest, NewScreenshotIsNotMistakenForTheCachedOne) {
    // Same size and colour space as the first screenshot, so the pixels alone tell them apart.
    QImage other = Fixtures::filled({500, 1000}, Qt::magenta);
    other.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    model->loadScreenshot(Fixtures::save(other, temp.filePath(QStringLiteral("other.png"))));
    expectFromScratch("loading another screenshot");
    // The centre of the 290 × 540 frame, where the old screenshot had its green band.
    EXPECT_GT(Fixtures::pixel(*model->preview(), 145, 270).red(), 200)
        << "the new picture shows in the screen";
}

} // namespace
