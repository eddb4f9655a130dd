// SPDX-License-Identifier: MIT
// The preview, the thumbnails and the icons drawn at the screen's pixel density. The suite runs
// once more with QT_SCALE_FACTOR=2, for a high-density screen.
#include "inspector/model_row.h"
#include "model/app_model_fixture.h"
#include "preview/preview_canvas.h"
#include "preview/preview_pane.h"
#include "widgets/icon_view.h"
#include "window/content_view.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Checks that pictures reach the widgets with as many pixels as the screen has, not stretched up
// from logical size. The expected ratio comes from QT_SCALE_FACTOR, or is 1.0 when that is unset,
// so it doesn't depend on what the widgets report. The fixture shows a ContentView built on a
// model with one bezel; the tests then take a picture from the canvas, a thumbnail or a toolbar
// action and compare its pixel size and device pixel ratio with that number.
double screenRatio() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1.0;
}

class DevicePixelsTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(phone(QStringLiteral("iPhone 15.png"), QStringLiteral("iPhone 15")));
        start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Stops before the test body runs if the window's ratio differs from the expected one,
        // since the comparisons would then mean nothing.
        ASSERT_EQ(view->devicePixelRatioF(), screenRatio());
    }

    // Holds a view built on the model, so it has to go first: a derived fixture's members are
    // destroyed before the base destructor runs.
    std::unique_ptr<ContentView> view;
};

TEST_F(DevicePixelsTest, PreviewIsHandedToTheCanvasAtDevicePixels) {
    loadScreenshot({250, 500});
    PreviewCanvas &canvas = view->previewPane().canvas();
    const QImage &shown = canvas.shownPicture();
    ASSERT_FALSE(shown.isNull());
    // The rectangle is in logical units: at a ratio of 2, one of 100 × 200 needs an image of 200 ×
    // 400.
    EXPECT_EQ(shown.size(), (canvas.pictureRect().size() * screenRatio()).toSize());
    EXPECT_EQ(shown.devicePixelRatio(), screenRatio());
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), canvas.pictureRect().size().toSize());
}

TEST_F(DevicePixelsTest, ThumbnailsAreDrawnAtDevicePixels) {
    auto *row = view->findChild<ModelRow *>();
    ASSERT_NE(row, nullptr);
    auto *thumbnail = row->findChild<IconView *>();
    ASSERT_NE(thumbnail, nullptr);
    const QPixmap drawn = thumbnail->pixmap();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.devicePixelRatio(), screenRatio());
    // The 290 × 540 frame fitted into the 34 × 44 box: as tall as the box, in device pixels.
    EXPECT_EQ(drawn.height(), qRound(44 * screenRatio()));
    // Height is the limiting side: 44 × 290 / 540 is about 24 wide, so the width only has to stay
    // inside the box.
    EXPECT_LE(drawn.width(), qRound(34 * screenRatio()));
}

TEST_F(DevicePixelsTest, ToolbarIconsAreDrawnAtDevicePixels) {
    const auto *toolbar = view->findChild<QToolBar *>(QStringLiteral("toolbar"));
    ASSERT_NE(toolbar, nullptr);
    const QSize size = toolbar->iconSize();
    for (const char *name :
         {"openAction", "pasteAction", "rotateLeftAction", "rotateRightAction", "exportAction"}) {
        const QPixmap drawn = view->findChild<QAction *>(QString::fromLatin1(name))
                                  ->icon()
                                  .pixmap(size, view->devicePixelRatioF());
        // QIcon may return a smaller pixmap than requested, so equality also shows that the icon
        // can fill the scaled size.
        EXPECT_EQ(drawn.size(), (QSizeF(size) * screenRatio()).toSize()) << name;
        EXPECT_EQ(drawn.devicePixelRatio(), screenRatio()) << name;
    }
}

} // namespace
