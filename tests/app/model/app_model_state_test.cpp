// SPDX-License-Identifier: MIT
// Start-up, derived values, change handlers and the live preview.
#include "composer.h"
#include "fixtures.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"

#include <QSignalSpy>

namespace {

// Checks the app model from start-up to the live preview: what it selects and reads at first,
// which assignments emit signals or rebuild the picture, and when crop and aspect warning are
// reset. Settings and library are prepared before start(), since the model reads both there; later
// changes go through its setters. Spies on the signals tell a real change from an equal
// assignment, and the preview's size and pixels show whether a change reached the picture.
TEST_F(AppModelTest, StartsEmptyWithoutBezels) {
    start();
    EXPECT_TRUE(model->bezels().isEmpty());
    EXPECT_FALSE(model->selectedBezelFile());
    EXPECT_FALSE(model->preview());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::iPhone);
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::transparent);
    EXPECT_EQ(model->gradientAngle(), 90);
    EXPECT_EQ(model->rotation(), Rotation::none());
    EXPECT_FALSE(model->exportCanvas());
    EXPECT_EQ(model->settings(), ComposeSettings{BackgroundStyle::transparent()});
}

TEST_F(AppModelTest, StartValuesOfTheColours) {
    start();
    // QColor keeps a channel as a 16-bit integer, so a value such as 0.35 comes back rounded by up
    // to half of 1/65535. Red, green and blue get a tolerance for that; an alpha of 1 survives
    // exactly and is compared as such.
    const auto near = [](RGBAColor actual, RGBAColor expected) {
        return std::abs(actual.r - expected.r) < 1e-4 && std::abs(actual.g - expected.g) < 1e-4 &&
               std::abs(actual.b - expected.b) < 1e-4 && actual.a == expected.a;
    };
    EXPECT_TRUE(near(AppModel::rgbaColor(model->solidColor()), {0.1, 0.1, 0.1, 1}));
    EXPECT_TRUE(near(AppModel::rgbaColor(model->gradientStart()), {0.35, 0.4, 0.95, 1}));
    EXPECT_TRUE(near(AppModel::rgbaColor(model->gradientEnd()), {0.7, 0.3, 0.85, 1}));
    EXPECT_EQ(AppModel::rgbaColor(QColor()), (RGBAColor{0, 0, 0, 1})) << "an invalid colour is opaque black";
}

TEST_F(AppModelTest, StartSelectsTheNewestIPhoneAndMakesThumbnails) {
    // The order is mixed on purpose: the iPad comes first and the iPhone 15 before the 16, so
    // neither the first nor the oldest frame can win by accident.
    registerBezel(phone(QStringLiteral("ipad.png"), QStringLiteral("iPad Pro 13")));
    registerBezel(phone(QStringLiteral("15.png"), QStringLiteral("iPhone 15")));
    registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16 Pro")));
    start();
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::iPhone);
    // A QMap returns its keys in ascending order, hence the sorted list. The iPad is included:
    // thumbnails cover the library, not just the category on show.
    EXPECT_EQ(model->thumbnails().keys(),
              (QStringList{QStringLiteral("15.png"), QStringLiteral("16.png"), QStringLiteral("ipad.png")}));
    // The registered images are 290 × 540, so meeting the limit of 200 takes real shrinking.
    EXPECT_LE(std::max(model->thumbnails().first().width(), model->thumbnails().first().height()), 200);
    ASSERT_EQ(model->visibleGroups().size(), 2);
    EXPECT_EQ(model->visibleGroups().first().model, QStringLiteral("iPhone 16 Pro"));
    EXPECT_FALSE(model->preview()) << "no screenshot yet";
}

TEST_F(AppModelTest, StartWithoutIPhoneSelectsTheFirstGroupAndFollowsItsCategory) {
    registerBezel(phone(QStringLiteral("watch.png"), QStringLiteral("Apple Watch Series 9")));
    registerBezel(phone(QStringLiteral("air.png"), QStringLiteral("iPad Air")));
    start();
    // The order of the categories differs from the order of the groups: iPad leads here, yet the
    // first group is the watch. The selection below therefore cannot come from the first category.
    ASSERT_EQ(model->categories(), (QList<DeviceCategory>{DeviceCategory::iPad, DeviceCategory::watch}));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("watch.png")) << "first group in list order";
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::watch);

    model->showCategory(DeviceCategory::iPad);
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::iPad);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("watch.png"))
        << "showing a category keeps the selection";
}

TEST_F(AppModelTest, StartInstallsTheShippedBezelsOnce) {
    QTemporaryDir shipped;
    Fixtures::save(Fixtures::frame({290, 540}, {20, 20, 250, 500}),
                   shipped.filePath(QStringLiteral("Frame.png")));
    start(shipped.path());
    ASSERT_EQ(model->bezels().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("Frame.png"));

    // The second start sees an empty library and the same shipped folder. Without a record of the
    // first installation it would copy the frame in again and undo the user's deletion.
    library.remove(model->bezels().first());
    start(shipped.path());
    EXPECT_TRUE(model->bezels().isEmpty()) << "the marker keeps deleted shipped bezels away";
}

TEST_F(AppModelTest, UnusableDataFolderIsReportedNotThrown) {
    // Opening for writing creates a plain file named data, so a folder of that name cannot be made
    // and start() has to deal with the failure.
    QFile occupied(temp.filePath(QStringLiteral("data")));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly)) << "a file where the data folder belongs";
    occupied.close();
    start();
    EXPECT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->bezels().isEmpty());
}

TEST_F(AppModelTest, ExportSizeIsReadAtStartAndWrittenOnEveryAssignment) {
    const QString size = QStringLiteral("iPhone-1290x2796");
    // Stored before start(), as the model reads the setting while starting.
    settings.setValue(QStringLiteral("exportSizeID"), size);
    start();
    EXPECT_EQ(model->exportSizeID(), size);

    // Removes the key behind the model's back. The model still holds the same size, so the key can
    // return only if the setter writes without comparing first.
    settings.remove(QStringLiteral("exportSizeID"));
    QSignalSpy changed(model.get(), &AppModel::exportSizeIDChanged);
    model->setExportSizeID(size);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(settings.value(QStringLiteral("exportSizeID")).toString(), size)
        << "an equal value is still stored";

    model->setExportSizeID(std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(settings.contains(QStringLiteral("exportSizeID"))) << "no size removes the key";
}

TEST_F(AppModelTest, PreviewFollowsScreenshotBezelAndBackground) {
    registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
    start();
    // Created after start(), so the count covers what follows. Loading a screenshot must then cost
    // a single rebuild, however many values change with it.
    QSignalSpy previews(model.get(), &AppModel::previewChanged);
    loadScreenshot({500, 1000});
    ASSERT_TRUE(model->preview());
    EXPECT_EQ(model->preview()->size(), QSize(290, 540)) << "the bezel's own size when it is small";
    EXPECT_EQ(previews.count(), 1);

    model->setBackgroundKind(BackgroundKind::transparent);
    model->setSolidColor(model->solidColor());
    EXPECT_EQ(previews.count(), 1) << "equal assignments rebuild nothing";
    EXPECT_EQ(Fixtures::pixel(*model->preview(), 1, 1).alpha(), 0) << "transparent around the device";

    // The colour is remembered although nothing is redrawn. Switching to a solid background below
    // must show this yellow and count as the second rebuild.
    model->setSolidColor(Qt::yellow);
    EXPECT_EQ(previews.count(), 1) << "the solid colour is not shown on a transparent background";
    model->setBackgroundKind(BackgroundKind::solid);
    EXPECT_EQ(previews.count(), 2);
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(*model->preview(), 1, 1), Qt::yellow));
    EXPECT_EQ(model->settings(), ComposeSettings{BackgroundStyle::solid({1, 1, 0, 1})});
}

// One row of the size table: a frame, the export size in force and the size the preview should
// get.
struct PreviewSizeCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char *name;
    QSize bezel;
    // Also sets the size of the screenshot, which is a tenth of it.
    QRect screen;
    // An empty value leaves the setting alone, so the preview follows the frame's own size.
    std::optional<QString> exportSize;
    QSize expected;
};

class PreviewSizeTest : public AppModelTest, public ::testing::WithParamInterface<PreviewSizeCase> {};

TEST_P(PreviewSizeTest, LongerSideStaysWithinTheLimit) {
    const PreviewSizeCase &c = GetParam();
    registerBezel({QStringLiteral("b.png"), QStringLiteral("iPhone 16"), std::nullopt, std::nullopt,
                   std::nullopt, c.bezel, c.screen});
    // Has to happen before start(), which reads the stored size.
    if (c.exportSize)
        settings.setValue(QStringLiteral("exportSizeID"), *c.exportSize);
    start();
    loadScreenshot(c.screen.size() / 10); // fits as drawn, so the bezel is not turned
    ASSERT_TRUE(model->preview());
    EXPECT_EQ(model->preview()->size(), c.expected);
}

// The longer side is capped at 2000: 4000 × 3000 is halved, while 1000 × 800 is not enlarged. For
// the canvas, 1290 × 2000 / 2796 is 922.7, rounded to 923.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewSizeTest,
    ::testing::Values(
        PreviewSizeCase{"largeBezelHalved", {4000, 3000}, {100, 100, 3800, 2800}, std::nullopt, {2000, 1500}},
        PreviewSizeCase{"smallBezelAsIs", {1000, 800}, {100, 100, 800, 600}, std::nullopt, {1000, 800}},
        PreviewSizeCase{"appStoreCanvas",
                        {1290, 2796},
                        {60, 60, 1170, 2676},
                        QStringLiteral("iPhone-1290x2796"),
                        {923, 2000}}),
    [](const ::testing::TestParamInfo<PreviewSizeCase> &info) { return info.param.name; });

TEST_F(AppModelTest, CropIsKeptForAnEqualScreenSizeAndResetOtherwise) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    registerBezel(phone(QStringLiteral("b.png"), QStringLiteral("iPhone 16")));
    registerBezel({QStringLiteral("c.png"),
                   QStringLiteral("iPhone 17"),
                   BezelOrientation::portrait,
                   std::nullopt,
                   std::nullopt,
                   {300, 600},
                   {20, 20, 260, 560}});
    start();
    loadScreenshot({500, 1000});
    // Chosen explicitly because start() goes for the newest iPhone, and the comparison has to
    // begin at one of the two frames with a 250 × 500 screen.
    model->setSelectedBezelFile(QStringLiteral("a.png"));
    model->setCrop({2, 0.1, -0.2});
    // Read back instead of repeating the literals, since setCrop() may limit what it is given. The
    // check on the zoom makes sure that this crop differs from fit.
    const ScreenCrop zoomed = model->crop();
    ASSERT_EQ(zoomed.zoom, 2);

    model->setSelectedBezelFile(QStringLiteral("b.png"));
    EXPECT_EQ(model->crop(), zoomed) << "same screen size: the crop stays";

    model->setSelectedBezelFile(QStringLiteral("c.png"));
    EXPECT_EQ(model->crop(), ScreenCrop::fit.clamped(500, 1000, 260, 560))
        << "other screen size: back to fit";
}

TEST_F(AppModelTest, CropWithoutBezelKeepsZoomAtLeastOneAndNoOffset) {
    start();
    // With no frame there is no screen to measure offsets against, so they become 0, and a zoom of
    // 0.5 is raised to 1. The larger zoom further down passes unchanged.
    model->setCrop({0.5, 0.3, 0.3});
    EXPECT_EQ(model->crop(), (ScreenCrop{1, 0, 0}));
    model->setCrop({3, 0.3, 0.3});
    EXPECT_EQ(model->crop(), (ScreenCrop{3, 0, 0}));
}

TEST_F(AppModelTest, AspectBannerShowsForAMismatchUntilDismissed) {
    registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
    start();
    EXPECT_FALSE(model->aspectMatches()) << "nothing to compare without a screenshot";
    loadScreenshot({500, 1000});
    EXPECT_EQ(model->aspectMatches(), true);
    EXPECT_FALSE(model->showsAspectBanner());

    // 600 : 1000 is 0.6, against 0.5 for the phone's 250 × 500 screen, which is too far apart to
    // count as a match.
    loadScreenshot({600, 1000});
    EXPECT_EQ(model->aspectMatches(), false);
    EXPECT_TRUE(model->showsAspectBanner());
    model->dismissAspectBanner();
    EXPECT_FALSE(model->showsAspectBanner());

    // Has the same size as before, so it is the loading itself that cancels the dismissal, not a
    // change of shape.
    loadScreenshot({600, 1000});
    EXPECT_TRUE(model->showsAspectBanner()) << "a new screenshot shows the warning again";
}

} // namespace
