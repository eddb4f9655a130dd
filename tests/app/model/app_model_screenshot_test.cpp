// SPDX-License-Identifier: MIT
// Screenshot intake from files, clipboard and drops, and crop editing.
#include "fixtures.h"
#include "image_file.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"
#include "window/qt_ui_services.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrl>
#include <functional>

namespace {

// Tests how a screenshot reaches the model by path, open panel, paste or drop, and how its crop is
// then moved and resized. The helpers build the clipboard and drag data, and ScriptedServices
// supplies it in place of the system's. Paths, panels and pastes load during the call, while drops
// are queued, so those tests wait for the model's signal. Crop checks use imageFrame(), which
// gives the picture's place in pixels of the bezel's screen.
QByteArray pngBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The caller owns the data. Drop tests pass a plain pointer to the model and may free the data as
// soon as handle() returns.
std::unique_ptr<QMimeData> urls(const QStringList &paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString &path : paths)
        list.append(QUrl::fromLocalFile(path));
    data->setUrls(list);
    return data;
}

// Holds just encoded PNG bytes, with neither a file URL nor a ready QImage, so the model has to
// decode them.
std::unique_ptr<QMimeData> png(QSize size) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), pngBytes(bandsImage(size)));
    return data;
}

// The same model and colour in both orientations, so a wide screenshot can switch to a matching
// frame instead of turning the portrait one.
class ScreenshotTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(phone(QStringLiteral("15.png"), QStringLiteral("iPhone 15"), QStringLiteral("Black")));
        registerBezel(landscapePhone(QStringLiteral("15-land.png"), QStringLiteral("iPhone 15"),
                                     QStringLiteral("Black")));
        start();
    }

    // Waits for the queued load that a drop or paste starts.
    void waitForScreenshot() {
        // Connecting after the drop is early enough, because the queued load cannot run until
        // wait() starts the event loop.
        QSignalSpy loaded(model.get(), &AppModel::screenshotChanged);
        ASSERT_TRUE(loaded.wait(5000)) << "no screenshot arrived";
    }
};

TEST_F(ScreenshotTest, FileIsNamedWithoutItsLastExtension) {
    model->loadScreenshot(screenshotFile({500, 1000}, QStringLiteral("Home.v2.png")));
    ASSERT_TRUE(model->screenshot());
    EXPECT_EQ(model->screenshotName(), QStringLiteral("Home.v2"));
    // 500 / 1000 is exact in binary, so comparing with == is fine.
    EXPECT_EQ(model->screenshotAspect(), 0.5);
    EXPECT_TRUE(model->preview());
}

// Qt reads a name beginning with ":" as one of the program's embedded resources.
TEST_F(ScreenshotTest, ARelativeNameBeginningWithAColonIsAFileInTheCurrentFolder) {
    // Written through an absolute path, where the colon has no special meaning; the model is then
    // given the bare name.
    Fixtures::save(bandsImage({500, 1000}), temp.path() + QStringLiteral("/:shot.png"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    model->loadScreenshot(QStringLiteral(":shot.png"));
    // Restored before the ASSERT, which could end the test and leave later ones in a folder that
    // is about to be deleted.
    QDir::setCurrent(previous);
    ASSERT_TRUE(model->screenshot()) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(model->screenshot()->size(), QSize(500, 1000));
    EXPECT_EQ(model->screenshotName(), QStringLiteral(":shot"));
}

TEST_F(ScreenshotTest, UndecodableFileKeepsTheOldScreenshot) {
    loadScreenshot({500, 1000});
    const QString broken = temp.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    // Closing writes out the buffered text before the model reads the file.
    file.close();
    model->loadScreenshot(broken);
    EXPECT_EQ(model->errorMessage(), ImageFileError(ImageFileError::Case::cannotDecode).description());
    // "Shot" is the default name from screenshotFile(), so the first screenshot is still the
    // current one.
    EXPECT_EQ(model->screenshotName(), QStringLiteral("Shot"));
}

TEST_F(ScreenshotTest, NewScreenshotResetsRotationAndPicksTheFittingOrientation) {
    loadScreenshot({500, 1000});
    model->rotateClockwise();
    // Turning the screenshot by hand leaves the portrait frame selected; it is the new wide
    // screenshot below that brings in the landscape file.
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("15.png"));
    loadScreenshot({1000, 500});
    EXPECT_EQ(model->rotation(), Rotation::none());
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15-land.png"))
        << "the model's landscape frame fits";
    EXPECT_FALSE(model->isBezelTurned());
}

TEST_F(ScreenshotTest, LandscapeScreenshotTurnsAPortraitOnlyPhone) {
    registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
    // SetUp() has already started a model, so a new one is needed that finds the bezel just
    // registered.
    start();
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    loadScreenshot({1000, 500});
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    // iPhone 16 has no landscape file, so its portrait frame stays selected and is shown turned.
    EXPECT_EQ(model->turnedTo(), BezelOrientation::landscape);
}

// The clipboard is a function because the temporary file does not exist yet when the cases are
// listed; the test passes its path in. An empty screenshotName means that nothing may be loaded.
struct PasteCase {
    const char *name;
    std::function<std::unique_ptr<QMimeData>(const QString &file)> clipboard;
    std::optional<QString> screenshotName;
    std::optional<QString> error;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from ScreenshotTest.
class PasteTest : public ScreenshotTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, ClipboardGivesFileThenDataThenAMessage) {
    const PasteCase &c = GetParam();
    services.clipboard = c.clipboard(screenshotFile({500, 1000}, QStringLiteral("Copied.png")));
    model->pasteFromClipboard();
    // Folds "no screenshot" and its name into one optional, so a single comparison covers both the
    // loading and the refusing cases.
    EXPECT_EQ(model->screenshot() ? std::optional(model->screenshotName()) : std::nullopt, c.screenshotName);
    EXPECT_EQ(model->errorMessage(), c.error);
}

// The expected name tells which source was used: "Copied" comes from the file, "Pasted" from image
// data.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteTest,
    ::testing::Values(
        PasteCase{"fileUrl", [](const QString &file) { return urls({file}); }, QStringLiteral("Copied"),
                  std::nullopt},
        PasteCase{
            "firstFileAmongUrls",
            [](const QString &file) {
                auto data = std::make_unique<QMimeData>();
                // The web address comes first and must be skipped in favour of the first local
                // file.
                data->setUrls({QUrl(QStringLiteral("https://example.com/a.png")), QUrl::fromLocalFile(file)});
                return data;
            },
            QStringLiteral("Copied"), std::nullopt},
        PasteCase{"fileUrlBeforeData",
                  [](const QString &file) {
                      // The small image would be named "Pasted" if data won over the file, so the
                      // expected "Copied" proves the order.
                      auto data = png({10, 10});
                      data->setUrls({QUrl::fromLocalFile(file)});
                      return data;
                  },
                  QStringLiteral("Copied"), std::nullopt},
        PasteCase{"pngData",
                  [](const QString &) {
                      return png({500, 1000});
                  },
                  QStringLiteral("Pasted"), std::nullopt},
        PasteCase{"jpegData",
                  [](const QString &) {
                      auto data = std::make_unique<QMimeData>();
                      QByteArray bytes;
                      QBuffer buffer(&bytes);
                      buffer.open(QIODevice::WriteOnly);
                      bandsImage({50, 100}).save(&buffer, "JPEG");
                      // The bytes are stored under the JPEG type alone, so a model that looked
                      // just for PNG data would find nothing.
                      data->setData(QStringLiteral("image/jpeg"), bytes);
                      return data;
                  },
                  QStringLiteral("Pasted"), std::nullopt},
        PasteCase{"inProcessImage",
                  [](const QString &) {
                      auto data = std::make_unique<QMimeData>();
                      // Stores a QImage object and no encoded bytes, as a copy made inside the
                      // same program may do.
                      data->setImageData(bandsImage({50, 100}));
                      return data;
                  },
                  QStringLiteral("Pasted"), std::nullopt},
        PasteCase{"textOnly",
                  [](const QString &) {
                      // There is something on the clipboard but no picture, which must give the
                      // same message as having no data at all.
                      auto data = std::make_unique<QMimeData>();
                      data->setText(QStringLiteral("hello"));
                      return data;
                  },
                  std::nullopt, QStringLiteral("クリップボードに画像がありません")},
        PasteCase{"empty", [](const QString &) { return std::unique_ptr<QMimeData>(); }, std::nullopt,
                  QStringLiteral("クリップボードに画像がありません")}),
    [](const ::testing::TestParamInfo<PasteCase> &info) { return info.param.name; });

TEST_F(ScreenshotTest, SystemClipboardReachesTheModel) {
    // Declared before the model that uses it, so it is destroyed after that model.
    QtUiServices system;
    // A second model beside the fixture's, sharing its library and settings but asking the real
    // clipboard.
    AppModel onSystem(library, settings, system, std::nullopt);
    QGuiApplication::clipboard()->setImage(bandsImage({50, 100}));
    onSystem.pasteFromClipboard();
    ASSERT_TRUE(onSystem.screenshot()) << onSystem.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(onSystem.screenshotName(), QStringLiteral("Pasted"));
    EXPECT_EQ(onSystem.screenshot()->size(), QSize(50, 100));
    // The clipboard outlives the test, so the image is removed before others run.
    QGuiApplication::clipboard()->clear();
}

TEST_F(ScreenshotTest, DropOnThePreviewLoadsOnlyTheFirstFileAfterReturning) {
    const QString first = screenshotFile({500, 1000}, QStringLiteral("First.png"));
    const QString second = screenshotFile({1000, 500}, QStringLiteral("Second.png"));
    auto data = urls({first, second});
    // accepts() is static and looks at the data alone, so a view can ask during the drag, before
    // anything is loaded.
    ASSERT_TRUE(AppModel::accepts(data.get(), DropTarget::screenshot));
    EXPECT_TRUE(model->handle(data.get(), DropTarget::screenshot));
    data.reset(); // the drag's data is gone once the drop returns
    EXPECT_FALSE(model->screenshot()) << "loading happens after the drop has returned";
    waitForScreenshot();
    // The second file is wide and named differently, so loading it instead, or after the first,
    // would not go unnoticed.
    EXPECT_EQ(model->screenshotName(), QStringLiteral("First"));
}

TEST_F(ScreenshotTest, DroppedImageDataIsNamedPasted) {
    auto data = png({500, 1000});
    EXPECT_TRUE(model->handle(data.get(), DropTarget::screenshot));
    // As with files, the model has to take what it needs from the data before handle() returns.
    data.reset();
    waitForScreenshot();
    EXPECT_EQ(model->screenshotName(), QStringLiteral("Pasted"));
}

TEST_F(ScreenshotTest, DropsThatCannotBeUsedAreRefused) {
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("hello"));
    auto image = png({10, 10});
    // A null pointer is refused like unusable data.
    EXPECT_FALSE(model->handle(nullptr, DropTarget::screenshot));
    EXPECT_FALSE(model->handle(text.get(), DropTarget::screenshot));
    EXPECT_FALSE(model->handle(text.get(), DropTarget::bezel));
    EXPECT_FALSE(model->handle(image.get(), DropTarget::bezel)) << "bezels need a file";
    EXPECT_FALSE(AppModel::accepts(image.get(), DropTarget::bezel));
    EXPECT_TRUE(AppModel::accepts(image.get(), DropTarget::screenshot));
}

TEST_F(ScreenshotTest, FolderDroppedOnTheModelListIsImported) {
    framePNG(QStringLiteral("iPhone 12/Blue.png"));
    auto data = urls({temp.filePath(QStringLiteral("sources/iPhone 12"))});
    // Connected before the drop, so the end of the import cannot be missed.
    QSignalSpy summary(model.get(), &AppModel::importSummaryChanged);
    EXPECT_TRUE(model->handle(data.get(), DropTarget::bezel));
    ASSERT_TRUE(summary.wait(10000));
    EXPECT_EQ(model->importSummary(), QStringLiteral("1 枚のベゼルを追加しました（1 機種）"));
}

TEST_F(ScreenshotTest, OpenPanelLoadsTheChosenFile) {
    // The scripted choice is still empty, which stands for a cancelled panel.
    model->chooseScreenshot();
    EXPECT_FALSE(model->screenshot()) << "cancelled";
    services.screenshotChoice = screenshotFile({500, 1000}, QStringLiteral("Chosen.jpg"));
    model->chooseScreenshot();
    EXPECT_EQ(model->screenshotName(), QStringLiteral("Chosen"));
}

TEST_F(ScreenshotTest, OpenPanelStartsInTheFolderOfTheLastScreenshotItOpened) {
    model->chooseScreenshot();
    // A cancelled panel is logged too, because the start folder is recorded before the answer is
    // returned.
    ASSERT_EQ(services.screenshotPanels.size(), 1);
    EXPECT_EQ(services.screenshotPanels.last(), std::nullopt) << "the first panel starts where it likes";

    QDir().mkpath(temp.filePath(QStringLiteral("shots")));
    services.screenshotChoice = screenshotFile({500, 1000}, QStringLiteral("shots/Home.png"));
    model->chooseScreenshot();
    const QString folder = temp.filePath(QStringLiteral("shots"));
    // The model writes to the same QSettings object, so the value can be read here directly.
    EXPECT_EQ(settings.value(QStringLiteral("lastScreenshotDirectory")).toString(), folder);

    services.screenshotChoice = std::nullopt;
    model->chooseScreenshot();
    EXPECT_EQ(services.screenshotPanels.last(), folder);
    EXPECT_EQ(settings.value(QStringLiteral("lastScreenshotDirectory")).toString(), folder)
        << "cancelling keeps the folder";

    const QString damaged = temp.filePath(QStringLiteral("elsewhere/damaged.png"));
    // The file goes into a folder of its own, so that remembering it can be told from keeping
    // "shots".
    QDir().mkpath(QFileInfo(damaged).absolutePath());
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    services.screenshotChoice = damaged;
    model->chooseScreenshot();
    EXPECT_TRUE(model->errorMessage()) << "the damaged file is reported";
    EXPECT_EQ(settings.value(QStringLiteral("lastScreenshotDirectory")).toString(),
              QFileInfo(damaged).absolutePath())
        << "its folder is remembered all the same";
    // An invalid QVariant means the key was never written.
    EXPECT_EQ(settings.value(QStringLiteral("lastExportDirectory")), QVariant()) << "a setting of its own";

    // Ends the old model before the new one starts, as a real restart would; the settings are then
    // the link between the two.
    model.reset();
    start();
    services.screenshotChoice = std::nullopt;
    model->chooseScreenshot();
    EXPECT_EQ(services.screenshotPanels.last(), QFileInfo(damaged).absolutePath()) << "kept across restarts";
}

TEST_F(ScreenshotTest, MovingSnapsToTheScreenEdges) {
    loadScreenshot({500, 1000});
    model->setCrop(ScreenCrop::fill);
    model->setImageWidth(200); // 200 × 400 centred in the 250 × 500 screen
    // Centred means (250 - 200) / 2 = 25 and (500 - 400) / 2 = 50.
    ASSERT_EQ(model->imageFrame(), QRectF(25, 50, 200, 400));

    // 21 px right of centre leaves the right edge 4 px inside the screen's edge.
    EXPECT_TRUE(model->moveCrop({model->crop().zoom, 21.0 / 250, 0}, 8));
    // The offset is a fraction of the screen's width, so x would be 25 + 21 = 46 and the right
    // edge 246. That is 4 px short of 250 and within the distance of 8, so x becomes 50.
    EXPECT_EQ(model->imageFrame(), QRectF(50, 50, 200, 400));
    // Offsets count from the centre and not from the last position: x is 25 + 10 = 35. The right
    // edge at 235 is 15 px away, too far to snap, and the call returns false.
    EXPECT_FALSE(model->moveCrop({model->crop().zoom, 10.0 / 250, 0}, 8));
    EXPECT_EQ(model->imageFrame(), QRectF(35, 50, 200, 400));
}

TEST_F(ScreenshotTest, NumericFieldsMoveAndResize) {
    loadScreenshot({500, 1000});
    model->setCrop(ScreenCrop::fill);
    // Half the screen's height gives 125 × 250, centred at x = (250 - 125) / 2 = 62.5 and y = (500
    // - 250) / 2 = 125.
    model->setImageHeight(250);
    EXPECT_EQ(model->imageFrame(), QRectF(62.5, 125, 125, 250)) << "the centre stays, the width follows";
    model->setImageOrigin(10, std::nullopt);
    EXPECT_EQ(model->imageFrame(), QRectF(10, 125, 125, 250)) << "no y keeps the top edge";
    // An empty x keeps the 10 set before, so each field can be edited without disturbing the
    // other.
    model->setImageOrigin(std::nullopt, 0);
    EXPECT_EQ(model->imageFrame(), QRectF(10, 0, 125, 250));
    model->fillScreen();
    // Screenshot and screen are both 1 : 2, so filling covers the screen exactly with nothing cut
    // off.
    EXPECT_EQ(model->imageFrame(), QRectF(0, 0, 250, 500));
    model->fitToScreen();
    EXPECT_EQ(model->crop(), ScreenCrop::fit.clamped(500, 1000, 250, 500));
}

TEST_F(ScreenshotTest, CropEditingNeedsScreenshotAndBezel) {
    // No screenshot is loaded in this test, so there is no picture size to work from, and both
    // calls must do nothing rather than fail.
    model->setImageWidth(100);
    model->setImageOrigin(1, 1);
    EXPECT_FALSE(model->imageFrame());
    // Returns false since there are no edges to snap to. The zoom of 2 is still stored, but the
    // offsets of 0.3 end up as 0.
    EXPECT_FALSE(model->moveCrop({2, 0.3, 0.3}, 8));
    EXPECT_EQ(model->crop(), (ScreenCrop{2, 0, 0}));
}

} // namespace
