// SPDX-License-Identifier: MIT
#include "model/app_model_fixture.h"
#include "preview/preview_canvas.h"
#include "preview/preview_geometry.h"
#include "widgets/checkerboard.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using PreviewGeometry::Corner;

namespace {

// Checks the preview from its arithmetic to the widget that is dragged. The first tests call the
// geometry functions and the checkerboard with plain numbers. The canvas tests then send mouse and
// key events to a PreviewCanvas, which writes the crop into the model, and compare the resulting
// screenshot rectangle in bezel pixels. View points and bezel pixels differ by the scale, so a
// movement is divided by 0.5 before it meets the crop. The canvas needs a started model with frame
// and screenshot before it has a picture to grab.
constexpr double tolerance = 1e-9;

// Compares the four numbers separately, so a failure names the one that is off. The tolerance is
// wider than the constant above because these rectangles have been through the crop and back.
void expectRectNear(const QRectF &actual, const QRectF &expected, const char *what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6) << what;
}

Bezel bezelOfSize(qint64 width, qint64 height) {
    Bezel bezel;
    bezel.imageWidth = width;
    bezel.imageHeight = height;
    // Insets the screen by 50 on each side: a 400 × 800 frame gets a 300 × 700 screen at (50, 50),
    // the same layout as the phone below.
    bezel.aperture = {50, 50, double(width) - 100, double(height) - 100, 0, std::nullopt};
    return bezel;
}

const TestBezel phoneOfHeight800{QStringLiteral("iPhone 15.png"),
                                 QStringLiteral("iPhone 15"),
                                 BezelOrientation::portrait,
                                 std::nullopt,
                                 std::nullopt,
                                 {400, 800},
                                 {50, 50, 300, 700}};

} // namespace

TEST(PreviewGeometry, DisplayedImageFitsThePictureAndFindsTheBezelOnAnAppStoreCanvas) {
    // Origin and scale are the expected placement: where the frame's top-left corner lies in the
    // area and how many view points one frame pixel takes.
    struct Case {
        const char *what;
        QSizeF area;
        QSize preview;
        Bezel bezel;
        std::optional<PixelSize> canvas;
        QPointF origin;
        double scale;
    };
    // The scale refers to the frame, not to the preview. For the reduced preview it is 200 / 2500
    // = 0.08, although the preview's own pixels are shown at 0.2. On the canvas, 1.29 × 300 / 1290
    // gives 0.3.
    const Case cases[] = {
        {"preview at the bezel's size, area of the same shape",
         {200, 400},
         {400, 800},
         bezelOfSize(400, 800),
         std::nullopt,
         {0, 0},
         0.5},
        {"wider area: centred horizontally",
         {300, 400},
         {400, 800},
         bezelOfSize(400, 800),
         std::nullopt,
         {50, 0},
         0.5},
        {"taller area: centred vertically",
         {200, 600},
         {400, 800},
         bezelOfSize(400, 800),
         std::nullopt,
         {0, 100},
         0.5},
        {"preview reduced from a large bezel",
         {200, 400},
         {1000, 2000},
         bezelOfSize(2500, 5000),
         std::nullopt,
         {0, 0},
         0.08},
        // 1290 × 2796 canvas shown at 923 × 2000; the 1000 × 2000 bezel is drawn at 1.29, 108 px
        // below the canvas top.
        {"bezel centred on an App Store canvas",
         {300, 1000},
         {923, 2000},
         bezelOfSize(1000, 2000),
         PixelSize{1290, 2796},
         {0, (1000 - 2000 * 300.0 / 923) / 2 + 108 * 300.0 / 1290},
         0.3},
    };
    for (const Case &c : cases) {
        const PreviewGeometry::Placement placed =
            PreviewGeometry::displayedImage(c.area, c.preview, c.bezel, c.canvas);
        EXPECT_NEAR(placed.origin.x(), c.origin.x(), 1e-9) << c.what;
        EXPECT_NEAR(placed.origin.y(), c.origin.y(), 1e-9) << c.what;
        EXPECT_NEAR(placed.scale, c.scale, 1e-12) << c.what;
    }
}

TEST(PreviewGeometry, ResizeFactorCountsOnlyMovementAlongTheDiagonal) {
    // With the anchor this spans a diagonal of (150, 350), the screenshot rectangle that the
    // canvas tests start from.
    const QPointF moved(275, 575);
    const QPointF anchor(125, 225);
    // At scale 0.5 the movement is (30, 70) frame pixels, a fifth of the diagonal, so the factor
    // is 1 + 0.2.
    EXPECT_NEAR(*PreviewGeometry::resizeFactor(moved, anchor, {15, 35}, 0.5), 1.2, tolerance)
        << "along the diagonal";
    // (70, -30) times (150, 350) is 10500 - 10500 = 0, so nothing of this movement lies along the
    // diagonal.
    EXPECT_NEAR(*PreviewGeometry::resizeFactor(moved, anchor, {35, -15}, 0.5), 1.0, tolerance)
        << "across the diagonal";
    EXPECT_NEAR(*PreviewGeometry::resizeFactor(moved, anchor, {-37.5, -87.5}, 0.5), 0.5, tolerance)
        << "towards the anchor";
    // The diagonal has no length and therefore no direction to project on, so the result is empty
    // instead of a division by zero.
    EXPECT_FALSE(PreviewGeometry::resizeFactor(anchor, anchor, {10, 10}, 1)) << "an empty rectangle";
}

TEST(PreviewGeometry, MovedCropAddsTheTranslationAsFractionsOfTheScreen) {
    const Aperture aperture{50, 50, 300, 700, 0, std::nullopt};
    // (15, 35) points at 0.5 are (30, 70) pixels, a tenth of the screen each way. The offsets grow
    // from 0.1 to 0.2 and from -0.1 to 0; the zoom is passed through.
    const ScreenCrop moved = PreviewGeometry::movedCrop({0.5, 0.1, -0.1}, {15, 35}, 0.5, aperture);
    EXPECT_EQ(moved.zoom, 0.5);
    EXPECT_NEAR(moved.offsetX, 0.1 + 30.0 / 300, tolerance);
    EXPECT_NEAR(moved.offsetY, -0.1 + 70.0 / 700, tolerance);
}

TEST(Checkerboard, AlternatesTenPixelSquaresStartingDarkAndCutsThemAtTheEdges) {
    // Neither side is a multiple of ten, so the last column and the last row are half squares.
    // Filling with red makes an unpainted pixel stand out, as the pattern is grey.
    QImage image(35, 25, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    Checkerboard::paint(painter, QRectF(0, 0, 35, 25));
    // Finishes the painting before the pixels are read.
    painter.end();
    const int dark = qRound(0.82 * 255);
    const int light = qRound(0.95 * 255);
    struct Probe {
        int x, y, grey;
    };
    // A square is dark when its column and row numbers add up to an even number. (34, 24) lies in
    // column 3, row 2, hence light; (34, 14) in column 3, row 1, hence dark.
    for (const Probe probe :
         {Probe{0, 0, dark}, Probe{9, 9, dark}, Probe{10, 0, light}, Probe{0, 10, light}, Probe{10, 10, dark},
          Probe{20, 0, dark}, Probe{34, 24, light}, Probe{30, 20, light}, Probe{34, 14, dark}}) {
        const QColor color = image.pixelColor(probe.x, probe.y);
        EXPECT_EQ(color, QColor(probe.grey, probe.grey, probe.grey))
            << "at " << probe.x << ", " << probe.y << " got " << color.name().toStdString();
    }
}

TEST(Checkerboard, PaintsOnlyInsideItsBounds) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    Checkerboard::paint(painter, QRectF(10, 10, 15, 15));
    painter.end();
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::red));
    // 10 + 15 = 25 is the first pixel beyond the bounds, since the right and bottom edges are
    // exclusive. The second square is therefore cut to five pixels.
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 10).red(), qRound(0.82 * 255)) << "the pattern starts at the bounds";
}

// A 400 × 800 bezel whose 300 × 700 screen starts at (50, 50), shown in a 200 × 400 area 24
// points inside the canvas: one view point is two bezel pixels and the picture fills the area.
// The 600 × 1400 screenshot at zoom 0.5 lies at (125, 225, 150, 350) in bezel pixels,
// (62.5, 112.5, 75, 175) in the area. Points and rectangles in the tests are in the area.
class PreviewCanvasTest : public AppModelTest {
protected:
    // The order matters: the crop is set once frame and screenshot exist, because without a frame
    // a zoom below 1 is raised to 1.
    void SetUp() override {
        registerBezel(phoneOfHeight800);
        start();
        loadScreenshot({600, 1400});
        model->setCrop({0.5, 0, 0});
        // The host owns the canvas as its child and deletes it. As a member of this class the host
        // goes before the members of AppModelTest.
        canvas = new PreviewCanvas(*model, &host);
        // 200 + 2 × 24 by 400 + 2 × 24, which leaves exactly the area described above.
        canvas->setGeometry(0, 0, 248, 448);
        host.resize(248, 448);
        // Showing the host gives it the window handle that hover() sends its events to.
        host.show();
        ASSERT_TRUE(model->preview()) << "the fixture should give a preview";
    }

    // Where the crop puts the screenshot, in bezel pixels. The size is written out and has to
    // match the screenshot loaded in SetUp().
    QRectF screenshotRect() { return model->crop().imageRect(600, 1400, model->selectedBezel()->aperture); }

    // Converts from the area to the canvas by adding the margin; inArea() is the way back for
    // rectangles.
    static QPoint at(QPoint inArea) { return inArea + QPoint(24, 24); }
    static QRectF inArea(const QRectF &inCanvas) { return inCanvas.translated(-24, -24); }
    void press(QPoint point) { QTest::mousePress(canvas, Qt::LeftButton, {}, at(point)); }
    void move(QPoint point) { QTest::mouseMove(canvas, at(point)); }
    // A move with no button held, delivered as the window system delivers it: QTest's widget form
    // warps the real pointer instead, whose motion an X server reports later, if at all.
    void hover(QPoint point) { QTest::mouseMove(host.windowHandle(), canvas->mapTo(&host, at(point))); }
    void release(QPoint point) { QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(point)); }

    void drag(QPoint from, const QList<QPoint> &through) {
        press(from);
        for (const QPoint &point : through)
            move(point);
        // Releases where the pointer last was, so the release adds no movement of its own. Without
        // any points it is a plain click.
        release(through.isEmpty() ? from : through.last());
    }

    QWidget host;
    PreviewCanvas *canvas = nullptr;
};

TEST_F(PreviewCanvasTest, FrameAndHandlesLieOverTheScreenshot) {
    ASSERT_TRUE(canvas->selectionRect());
    // Half of (125, 225, 150, 350), as one point is two bezel pixels.
    expectRectNear(inArea(*canvas->selectionRect()), {62.5, 112.5, 75, 175}, "dashed frame");
    // A target is 22 points square and centred on its corner: 62.5 - 11 = 51.5 and 112.5 - 11 =
    // 101.5.
    expectRectNear(inArea(*canvas->handleTarget(Corner::topLeading)), {51.5, 101.5, 22, 22},
                   "top-leading handle");
    expectRectNear(inArea(*canvas->handleTarget(Corner::bottomTrailing)), {126.5, 276.5, 22, 22},
                   "bottom-trailing handle");
}

TEST_F(PreviewCanvasTest, HandleReachingPastTheAreaStaysVisibleAndWithinReach) {
    // At zoom 1.2 the screenshot lies at (20, -20, 360, 840) in bezel pixels: its top corners are
    // 10 points above the area, in the pane's margin.
    model->setCrop({1.2, 0, 0});
    const QRectF handle = *canvas->handleTarget(Corner::topLeading);
    // The corner at (20, -20) pixels is (10, -10) points; taking off 11 gives (-1, -21), partly
    // outside the area.
    expectRectNear(inArea(handle), {-1, -21, 22, 22}, "top-leading handle");
    const QImage shown = canvas->grab().toImage();
    EXPECT_EQ(shown.pixelColor(handle.center().toPoint()), QColor(Qt::white))
        << "the handle's white square should be drawn in the margin";

    // Moves 15 points left and 35 up, along the diagonal. That is (30, 70) pixels on a 360 × 840
    // rectangle, one twelfth outwards from the corner at (380, 820).
    drag({10, -10}, {{-5, -45}});
    const QRectF rect = screenshotRect();
    EXPECT_NEAR(rect.right(), 380, 1e-6) << "the bottom-trailing corner stays put";
    EXPECT_NEAR(rect.bottom(), 820, 1e-6);
    EXPECT_GT(rect.width(), 360) << "dragging the handle outwards enlarges the screenshot";
}

TEST_F(PreviewCanvasTest, DragShorterThanTenPointsLeavesTheCropAlone) {
    const ScreenCrop before = model->crop();
    QSignalSpy cropChanges(model.get(), &AppModel::cropChanged);
    // The farthest point is 9 left and 3 down, about 9.5 points from the press, so the drag stays
    // just below the threshold.
    drag({100, 200}, {{95, 200}, {91, 203}});
    EXPECT_EQ(model->crop(), before);
    EXPECT_EQ(cropChanges.count(), 0) << "a short drag must not write the crop";
}

TEST_F(PreviewCanvasTest, LongerDragMovesTheScreenshotByTheWholeTranslation) {
    // The threshold is crossed at the second move, 13.4 points out. The result must still count
    // from the press: 20 points left and 10 down, including the stretch before the drag began.
    drag({100, 200}, {{95, 200}, {88, 206}, {80, 210}});
    EXPECT_EQ(model->crop().zoom, 0.5);
    EXPECT_NEAR(model->crop().offsetX, -20 / 0.5 / 300, tolerance);
    EXPECT_NEAR(model->crop().offsetY, 10 / 0.5 / 700, tolerance);
}

TEST_F(PreviewCanvasTest, DraggingNearTheScreenEdgeSnapsAndTicksOncePerCatch) {
    QSignalSpy ticks(canvas, &PreviewCanvas::snapCaught);
    press({100, 200});
    move({80, 200});
    EXPECT_EQ(ticks.count(), 0) << "40 px from the edge is beyond the 16 px (8 point) catch";
    // 35 points are 70 pixels, which would put the left edge at 55. That is 5 pixels from the
    // screen's edge and well within the catch.
    move({65, 200});
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6) << "the left edge should jump onto the screen's";
    EXPECT_EQ(ticks.count(), 1);
    // One point further would give 53, still within the catch, so the edge stays at 50.
    move({64, 200});
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6);
    EXPECT_EQ(ticks.count(), 1) << "staying caught must not tick again";
    release({64, 200});

    // Moves straight down, so the left edge is still on the screen's edge from the drag before.
    // The state of being caught has to be cleared between drags for this to tick.
    drag({100, 200}, {{100, 212}});
    EXPECT_EQ(ticks.count(), 2) << "a new drag that catches the edge ticks again";
}

// A grab or a dialog may take the button's release away from the canvas.
TEST_F(PreviewCanvasTest, DragWhoseReleaseWentMissingEndsAtTheNextMoveOrPress) {
    press({100, 200});
    move({100, 215});
    const ScreenCrop dragged = model->crop();
    ASSERT_NE(dragged, ScreenCrop({0.5, 0, 0})) << "the drag should have moved the screenshot";

    const QPointF hoverAt = at({100, 240});
    // Built by hand because it must report no pressed button although no release was sent, which
    // is how a canvas finds out that the release went elsewhere.
    QMouseEvent hover(QEvent::MouseMove, hoverAt, canvas->mapToGlobal(hoverAt), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &hover);
    EXPECT_EQ(model->crop(), dragged) << "moving with the button up must not drag on";
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
    // Brings the simulated button up again before the next press. The drag has already ended, so
    // this must not move anything; the sum at the end would show it.
    release({100, 240});

    press({100, 200});
    move({100, 215});
    // No release: the next press must start a drag of its own from the crop it finds.
    press({100, 300});
    // Measured from the second press this is 12 points. Measured from the first it would be 112,
    // so the expected offset tells the two apart.
    move({100, 312});
    release({100, 312});
    EXPECT_NEAR(model->crop().offsetY, dragged.offsetY + 15 / 0.5 / 700 + 12 / 0.5 / 700, tolerance)
        << "the second press should begin a new drag, not continue the first";
}

TEST_F(PreviewCanvasTest, HandleDragAlongTheDiagonalResizesAboutTheOppositeCorner) {
    // From press to release the pointer moves (15, 35) points, a factor of 1.2: 150 × 350 becomes
    // 180 × 420. The point in between lies off the diagonal and must leave no trace.
    drag({137, 287}, {{145, 300}, {152, 322}});
    expectRectNear(screenshotRect(), {125, 225, 180, 420}, "bottom-trailing handle moved 15, 35 points");
}

TEST_F(PreviewCanvasTest, HandleDragAcrossTheDiagonalChangesNothing) {
    // (35, -15) is at right angles to (150, 350), so its projection is zero.
    drag({137, 287}, {{172, 272}});
    expectRectNear(screenshotRect(), {125, 225, 150, 350}, "drag perpendicular to the diagonal");
}

TEST_F(PreviewCanvasTest, TopLeadingHandleKeepsTheBottomTrailingCornerFixed) {
    // The same distance as for the other handle but in the opposite direction, which is outwards
    // from this corner. The anchor is 125 + 150 = 275 and 225 + 350 = 575.
    drag({62, 112}, {{47, 77}});
    const QRectF rect = screenshotRect();
    EXPECT_NEAR(rect.right(), 275, 1e-6);
    EXPECT_NEAR(rect.bottom(), 575, 1e-6);
    EXPECT_NEAR(rect.width(), 180, 1e-6);
}

TEST_F(PreviewCanvasTest, HandleDragSnapsTheSizeToTheScreenEdge) {
    QSignalSpy ticks(canvas, &PreviewCanvas::snapCaught);
    // Unsnapped the right edge would land 10.8 px inside the screen's.
    drag({137, 287}, {{169, 362}});
    expectRectNear(screenshotRect(), {125, 225, 225, 525}, "right edge snapped onto the screen's");
    EXPECT_EQ(ticks.count(), 1);
}

TEST_F(PreviewCanvasTest, ResizeStopsAtTheZoomLimitWithTheAnchorFixed) {
    // Filling the screen puts the bottom-trailing handle on the screen's corner, (175, 375).
    model->setCrop(ScreenCrop::fill);
    // 1350 points are 2700 pixels, nine times the width of 300, which asks for ten times the size.
    // The offset must be worked out for the limited size, or the top-left corner would drift.
    drag({175, 375}, {{1525, 3525}});
    EXPECT_EQ(model->crop().zoom, ScreenCrop::maxZoom) << "a tenfold drag stops at the largest zoom";
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6);
    EXPECT_NEAR(screenshotRect().top(), 50, 1e-6);
}

TEST_F(PreviewCanvasTest, PressOnAHandleStartsResizingAtOnce) {
    press({137, 287});
    // About 4.5 points, less than the threshold for moving. Resizing has no such threshold,
    // because a press on a handle leaves no doubt about what is meant.
    move({139, 291});
    EXPECT_GT(screenshotRect().width(), 150) << "two points on a handle already resize";
    release({139, 291});
}

TEST_F(PreviewCanvasTest, CheckerboardShowsOnlyForATransparentBackgroundWithoutAppStoreSize) {
    const auto showsCheckerboard = [this] {
        const QImage shown = canvas->grab().toImage();
        const QColor dark(qRound(0.82 * 255), qRound(0.82 * 255), qRound(0.82 * 255));
        // (1, 1) in the area lies in the transparent surround of the frame.
        return shown.pixelColor(at({1, 1})) == dark;
    };
    EXPECT_TRUE(showsCheckerboard()) << "transparent background at the bezel's own size";
    model->setBackgroundKind(BackgroundKind::solid);
    EXPECT_FALSE(showsCheckerboard()) << "solid background";
    model->setBackgroundKind(BackgroundKind::transparent);
    // The background stays transparent here, so it is the export size alone that has to switch the
    // pattern off.
    model->setExportSizeID(AppStoreSize::all().first().id());
    EXPECT_FALSE(showsCheckerboard()) << "App Store canvases are opaque";
}

TEST_F(PreviewCanvasTest, FrameLiesOverTheDrawnScreenshotWithAndWithoutAnAppStoreSize) {
    model->setBackgroundKind(BackgroundKind::solid);
    model->setSolidColor(Qt::white);
    // Shifts the screenshot off centre both ways, 30 pixels right and 70 up, so that a frame
    // placed without regard to the offset would not match by symmetry.
    model->setCrop({0.5, 0.1, -0.1});
    // Large enough that the smoothly reduced preview blurs the screenshot's edges by less than a point.
    host.resize(800, 800);
    canvas->setGeometry(0, 0, 800, 800);
    // The bands are pure red, green and blue; nothing else in the picture is.
    const auto drawnScreenshot = [this] {
        const QImage shown = canvas->grab().toImage();
        QRect drawn;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                const int strongest = std::max({c.red(), c.green(), c.blue()});
                // Picks saturated colours: one strong channel and little in the other two. The
                // white background fails the second condition with 510, and greys fail it as well.
                if (strongest > 200 && c.red() + c.green() + c.blue() - strongest < 60)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        return drawn;
    };
    // The bezel's own size, then canvases that shrink it and centre it across or along.
    for (const std::optional<QString> &id :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("iPhone-1320x2868")),
          std::optional<QString>(QStringLiteral("iPad-2064x2752")),
          std::optional<QString>(QStringLiteral("Mac-1280x800"))}) {
        model->setExportSizeID(id);
        const std::string what = id.value_or(QStringLiteral("no App Store size")).toStdString();
        ASSERT_TRUE(canvas->selectionRect()) << what;
        // Computed from the crop, whereas the rectangle below is found in the painted pixels.
        // Comparing them checks that geometry and composed picture agree.
        const QRectF frame = *canvas->selectionRect();
        const QRect drawn = drawnScreenshot();
        // Edge pixels blend with their neighbours, so the drawn area may lose up to one on each side.
        EXPECT_NEAR(drawn.left(), frame.left(), 1) << what;
        EXPECT_NEAR(drawn.top(), frame.top(), 1) << what;
        // QRect::right() is the last pixel inside, one less than left plus width, while QRectF
        // gives the edge itself. Adding one makes them comparable.
        EXPECT_NEAR(drawn.right() + 1, frame.right(), 1) << what;
        EXPECT_NEAR(drawn.bottom() + 1, frame.bottom(), 1) << what;
    }
}

class PreviewCanvasWithoutScreenshot : public AppModelTest {
protected:
    // Same frame as above but no loadScreenshot(), so the model has a selection and yet nothing to
    // preview.
    void SetUp() override {
        registerBezel(phoneOfHeight800);
        start();
        canvas = new PreviewCanvas(*model, &host);
        canvas->setGeometry(0, 0, 200, 400);
        host.show();
    }

    QWidget host;
    PreviewCanvas *canvas = nullptr;
};

TEST_F(PreviewCanvasWithoutScreenshot, ShowsNoFrameAndIgnoresDrags) {
    EXPECT_FALSE(canvas->selectionRect());
    EXPECT_TRUE(canvas->pictureRect().isEmpty());
    const ScreenCrop before = model->crop();
    QTest::mousePress(canvas, Qt::LeftButton, {}, {100, 200});
    // About 78 points, far beyond the drag threshold, so the crop stays for want of a picture and
    // not because the drag was too short.
    QTest::mouseMove(canvas, {150, 260});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {150, 260});
    EXPECT_EQ(model->crop(), before);
}

TEST_F(PreviewCanvasTest, PointerShowsGrabbingOverThePictureAndDiagonalResizeOnHandles) {
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
    };
    // Opposite corners share a cursor: top-left and bottom-right get the falling diagonal, the
    // other two the rising one. The first point is in the middle of the picture, away from the
    // handles.
    for (const Case &c : {Case{{100, 200}, Qt::OpenHandCursor}, Case{{62, 112}, Qt::SizeFDiagCursor},
                          Case{{137, 287}, Qt::SizeFDiagCursor}, Case{{137, 112}, Qt::SizeBDiagCursor},
                          Case{{62, 287}, Qt::SizeBDiagCursor}}) {
        hover(c.at);
        EXPECT_EQ(canvas->cursor().shape(), c.shape) << "at " << c.at.x() << ", " << c.at.y();
    }
    press({100, 200});
    // Five points are below the ten-point threshold, so the cursor must not announce a drag yet;
    // fifteen points are beyond it.
    move({100, 205});
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor) << "not yet dragging";
    move({100, 215});
    EXPECT_EQ(canvas->cursor().shape(), Qt::ClosedHandCursor) << "while the screenshot moves";
    release({100, 215});
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
}

// One press of an arrow moves the screenshot one bezel pixel (ten with Shift); the screen area's
// left edge is at 50 and catches within 16 bezel pixels (8 points at half a point per pixel).
TEST_F(PreviewCanvasTest, KeyboardArrowsMoveByABezelPixelAndByTenWithShift) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPointF topLeft;
    };
    // The steps build on one another from (125, 225), so a wrong one also shows in those after it.
    // The last carries the keypad modifier, which macOS sets for ordinary arrow keys too; it must
    // not block the move.
    for (const Step &step :
         {Step{Qt::Key_Right, {}, {126, 225}}, Step{Qt::Key_Right, Qt::ShiftModifier, {136, 225}},
          Step{Qt::Key_Down, {}, {136, 226}}, Step{Qt::Key_Up, Qt::ShiftModifier, {136, 216}},
          Step{Qt::Key_Left, Qt::KeypadModifier, {135, 216}}}) {
        QTest::keyClick(canvas, step.key, step.modifiers);
        EXPECT_NEAR(screenshotRect().left(), step.topLeft.x(), 1e-6) << "key " << step.key;
        EXPECT_NEAR(screenshotRect().top(), step.topLeft.y(), 1e-6) << "key " << step.key;
        EXPECT_NEAR(screenshotRect().width(), 150, 1e-6) << "moving keeps the size";
    }
    const ScreenCrop before = model->crop();
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(model->crop(), before) << "Ctrl+arrow is not a move";
}

TEST_F(PreviewCanvasTest, KeyboardMovesSnapToAnEdgeTheyApproachAndLeaveItAtOnce) {
    QSignalSpy ticks(canvas, &PreviewCanvas::snapCaught);
    // The first argument counts from the screen's left edge, 50 + 20 = 70; the empty second one
    // leaves the vertical position alone.
    model->setImageOrigin(20, std::nullopt); // left edge 20 px right of the screen's, at 70
    // Ends at 67, which is 17 pixels from the edge and one more than the catch. The next press
    // reaches 16 and jumps.
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_NEAR(screenshotRect().left(), 67, 1e-6) << "beyond the catch the keys move freely";
    EXPECT_EQ(ticks.count(), 0);
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6) << "16 px from the edge it jumps onto it";
    EXPECT_EQ(ticks.count(), 1);
    // Snapped back after each press, the screenshot cannot cross the edge with single steps.
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6) << "the screen's edge is as far as it goes";
    EXPECT_EQ(ticks.count(), 1) << "staying caught must not tick again";
    // At 51 the edge is still well within the catch. It must not pull back a move that leads away,
    // or the keys could not leave an edge.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_NEAR(screenshotRect().left(), 51, 1e-6) << "a press away from the edge moves at once";
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_NEAR(screenshotRect().left(), 50, 1e-6);
    EXPECT_EQ(ticks.count(), 2) << "catching the edge again ticks again";

    model->setImageOrigin(40, std::nullopt);
    // 90 plus 10. Had the canvas remembered its own last position, it would have started from 50.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(screenshotRect().left(), 100, 1e-6) << "a crop set elsewhere is where the next press starts";
}

TEST_F(PreviewCanvasTest, KeyboardPlusAndMinusResizeAboutTheCentreAndSnapToTheScreen) {
    const QPointF centre = screenshotRect().center();
    // Many layouts need Shift to type a plus, so the modifier must not keep the key from working.
    QTest::keyClick(canvas, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_NEAR(screenshotRect().width(), 151.5, 1e-6) << "+ enlarges by one per cent";
    EXPECT_NEAR(screenshotRect().height(), 353.5, 1e-6) << "keeping the proportions";
    EXPECT_NEAR(screenshotRect().center().x(), centre.x(), 1e-6);
    EXPECT_NEAR(screenshotRect().center().y(), centre.y(), 1e-6);
    // Divides by 1.01 instead of taking off one per cent, which is why 151.5 returns to exactly
    // 150.
    QTest::keyClick(canvas, Qt::Key_Minus);
    EXPECT_NEAR(screenshotRect().width(), 150, 1e-6) << "− takes it back";
    QTest::keyClick(canvas, Qt::Key_Equal);
    EXPECT_NEAR(screenshotRect().width(), 151.5, 1e-6) << "the + key without Shift";

    // Centred in the 300 px wide screen, the sides meet its edges at twice the size; 1.01ⁿ alone
    // would step past 300 without landing on it.
    QSignalSpy ticks(canvas, &PreviewCanvas::snapCaught);
    int presses = 0;
    // Doubling takes about 70 presses at one per cent, so the limit of 100 is ample. It ends the
    // loop should the width not settle at 300.
    while (screenshotRect().width() < 299.9 && presses < 100) {
        QTest::keyClick(canvas, Qt::Key_Plus);
        ++presses;
    }
    EXPECT_NEAR(screenshotRect().width(), 300, 1e-6) << "the sides snap onto the screen's edges";
    EXPECT_NEAR(screenshotRect().center().x(), centre.x(), 1e-6);
    // Both sides arrive at the same press, and that counts as one catch.
    EXPECT_EQ(ticks.count(), 1);
    QTest::keyClick(canvas, Qt::Key_Minus);
    EXPECT_NEAR(screenshotRect().width(), 300 / 1.01, 1e-6) << "− leaves the edges at once";
}

TEST_F(PreviewCanvasWithoutScreenshot, KeyboardKeysMoveNothingAndPassOn) {
    const ScreenCrop before = model->crop();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Plus}) {
        // Sent directly instead of through QTest so that the event can be inspected afterwards. It
        // starts out accepted, so finding it not accepted shows that the canvas declined it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &press);
        EXPECT_FALSE(press.isAccepted()) << "key " << key << " should pass on to the window";
    }
    EXPECT_EQ(model->crop(), before);
}
