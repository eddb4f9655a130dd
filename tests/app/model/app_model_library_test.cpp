// SPDX-License-Identifier: MIT
// Adding, importing, editing and deleting bezels through the model.
#include "fixtures.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>

namespace {

using ImportResult = BezelLibrary::ImportResult;

// Checks how bezels enter, change in and leave the library through the model, and what the user is
// told about it. A table tests the import summary text by itself; the other tests put real PNGs in
// a temporary folder, act on the model and read back its list, selection, thumbnails and error.
// Single files are added during the call, but folders are imported in the background, so those
// tests must run the event loop through waitForImport() before they look at the result.
Bezel named(const QString &model) {
    Bezel bezel;
    bezel.name = model;
    bezel.model = model;
    return bezel;
}

// The result is filled in the order added bezels, skipped count, failure lines, folders without
// PNGs. The name becomes part of the gtest name, so it may hold only letters, digits and
// underscores.
struct SummaryCase {
    const char *name;
    ImportResult result;
    QString expected;
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, ReportLines) {
    EXPECT_EQ(AppModel::summary(GetParam().result), GetParam().expected);
}

// Numbers the lines from 1, so the expected text shows which ones survive when a long list is cut:
// failures(7) runs from f1.png to f7.png.
QStringList failures(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("f%1.png: 壊れています").arg(i));
    return lines;
}

// The first case has three bezels but two models, because "iPhone 15" and "bezel-iPhone 15" count
// as one. Seven failures print five lines and a tail for the other 2, while exactly five print no
// tail. Lines for skipped files, empty folders and failures are left out when there is nothing to
// report, as the "nothing" case shows.
INSTANTIATE_TEST_SUITE_P(
    Imports, SummaryTest,
    ::testing::Values(
        SummaryCase{"threeAddedTwoModelsOneSkippedSevenFailed",
                    {{named(QStringLiteral("iPhone 15")), named(QStringLiteral("bezel-iPhone 15")),
                      named(QStringLiteral("iPad Air"))},
                     1,
                     failures(7),
                     {}},
                    QStringLiteral("3 枚のベゼルを追加しました（2 機種）\n"
                                   "登録済みのためスキップ: 1 枚\n"
                                   "取り込めなかったファイル: 7 枚\n"
                                   "f1.png: 壊れています\nf2.png: 壊れています\nf3.png: 壊れています\n"
                                   "f4.png: 壊れています\nf5.png: 壊れています\n"
                                   "…ほか 2 件")},
        SummaryCase{"nothing", {}, QStringLiteral("0 枚のベゼルを追加しました（0 機種）")},
        SummaryCase{"emptyFoldersAndFiveFailures",
                    {{}, 0, failures(5), {QStringLiteral("A"), QStringLiteral("B")}},
                    QStringLiteral("0 枚のベゼルを追加しました（0 機種）\n"
                                   "PNG が見つからないフォルダ: A、B\n"
                                   "取り込めなかったファイル: 5 枚\n"
                                   "f1.png: 壊れています\nf2.png: 壊れています\nf3.png: 壊れています\n"
                                   "f4.png: 壊れています\nf5.png: 壊れています")}),
    [](const ::testing::TestParamInfo<SummaryCase> &info) { return info.param.name; });

TEST_F(AppModelTest, OnePNGIsAddedSelectedAndOpenedInTheEditor) {
    start();
    // The scripted panel hands back this path when chooseBezelToAdd() asks, so the answer has to
    // be set before the call.
    services.bezelChoice = {framePNG(QStringLiteral("iPhone 15 Pro.png"))};
    model->chooseBezelToAdd();
    EXPECT_EQ(services.bezelMessages,
              QStringList{QStringLiteral("ベゼルの PNG、または機種名のフォルダ（複数可）を選んでください")});
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(model->bezels().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("iPhone 15 Pro.png"));
    EXPECT_EQ(model->editingBezel(), model->bezels().first());
    EXPECT_TRUE(model->thumbnails().contains(QStringLiteral("iPhone 15 Pro.png")));
}

TEST_F(AppModelTest, TwoPNGsAreAddedWithoutEditorSelectingTheSecond) {
    start();
    // Both frames have identical pixels and differ just in file name, so the test also shows that
    // equal images are kept as separate bezels.
    model->addBezelOrFolder(
        {framePNG(QStringLiteral("iPhone 15.png")), framePNG(QStringLiteral("iPhone 16.png"))});
    EXPECT_EQ(model->bezels().size(), 2);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("iPhone 16.png"));
    EXPECT_FALSE(model->editingBezel());
}

TEST_F(AppModelTest, FailedAddsReportTheLastFailure) {
    start();
    // A real JPEG, refused for its type. The blank PNG below has the right type but is opaque
    // black, so it has no transparent screen to find.
    const QString jpeg = Fixtures::save(bandsImage({10, 10}), temp.filePath(QStringLiteral("photo.jpg")));
    const QString blank =
        Fixtures::save(Fixtures::filled({10, 10}, Qt::black), temp.filePath(QStringLiteral("blank.png")));
    // The JPEG comes last, so its message is the one expected; the blank PNG's failure before it
    // is overwritten.
    model->addBezelOrFolder({blank, jpeg});
    EXPECT_EQ(model->errorMessage(),
              QStringLiteral("ベゼルを追加できません: ベゼルには PNG ファイルを指定してください"));
    EXPECT_TRUE(model->bezels().isEmpty());
    // Looks at the disk as well as the list, since a copy left behind by a failed add would not
    // show in bezels().
    EXPECT_TRUE(QDir(library.bezelsDirectory()).entryList(QDir::Files).isEmpty())
        << "failed adds leave nothing";
}

// The alert once read "ベゼルを追加できません: No such file or directory".
TEST_F(AppModelTest, AFailedAddSaysWhyInJapaneseNamingTheFile) {
    start();
    // The path is never created, so the add fails on a missing file and the message must end with
    // the full path.
    const QString missing = temp.filePath(QStringLiteral("gone.png"));
    model->addBezelOrFolder({missing});
    EXPECT_EQ(model->errorMessage(),
              QStringLiteral("ベゼルを追加できません: ファイルまたはフォルダが見つかりません: ") + missing);
}

TEST_F(AppModelTest, ADroppedBezelNamedWithALeadingColonIsAFileInTheCurrentFolder) {
    start();
    // Joined by hand because Qt counts a name starting with a colon as an absolute path, and
    // QTemporaryDir::filePath() returns an empty string for those.
    const QString file = temp.path() + QStringLiteral("/:iPhone 16.png");
    ASSERT_TRUE(QFile::copy(framePNG(QStringLiteral("frame.png")), file));
    // The current folder belongs to the whole process. It is put back right after the call and
    // before the next ASSERT, which could leave the test early.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    model->addBezelOrFolder({QStringLiteral(":iPhone 16.png")});
    QDir::setCurrent(previous);
    ASSERT_EQ(model->bezels().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(model->bezels().first().bezelFile, QStringLiteral(":iPhone 16.png"));
}

// Starts with one registered bezel, old.png, so a test can tell a selection that was kept from one
// the import made.
class ImportTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(phone(QStringLiteral("old.png"), QStringLiteral("iPhone 11")));
        start();
    }

    void waitForImport() {
        // The spy counts signals from its creation on, so call this before anything else runs the
        // event loop. wait() runs the loop itself and gives up after 10 seconds.
        QSignalSpy done(model.get(), &AppModel::importSummaryChanged);
        ASSERT_TRUE(done.wait(10000)) << "the import did not finish";
        EXPECT_FALSE(model->isImporting());
    }
};

TEST_F(ImportTest, FileAndFolderTogetherAddTheFileAndImportTheFolder) {
    // This landscape frame sorts ahead of the two portrait ones, so picking simply the first file
    // would select it and fail the orientation check below.
    framePNG(QStringLiteral("iPhone 13/Blue landscape.png"), {540, 290}, {20, 20, 500, 250});
    framePNG(QStringLiteral("iPhone 13/Blue portrait.png"));
    framePNG(QStringLiteral("iPhone 13/Pink portrait.png"));
    // Both spies are connected before the call, because importing already starts inside
    // addBezelOrFolder().
    QSignalSpy importing(model.get(), &AppModel::isImportingChanged);
    QSignalSpy progress(model.get(), &AppModel::importProgressChanged);
    // The folder is listed first, yet the single file is in the library when the call returns.
    // iPhone 12.png lies beside the iPhone 13 folder, so the import does not pick it up again.
    model->addBezelOrFolder(
        {temp.filePath(QStringLiteral("sources/iPhone 13")), framePNG(QStringLiteral("iPhone 12.png"))});
    EXPECT_FALSE(model->editingBezel()) << "a file among several opens no editor";
    EXPECT_TRUE(model->isImporting());
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("iPhone 12.png")) << "the file is added at once";

    waitForImport();
    // One change when the import starts and one when it ends.
    EXPECT_EQ(importing.count(), 2);
    // Counts the folder's three PNGs and one model; the separately added iPhone 12 is not part of
    // the import's total.
    EXPECT_EQ(model->importSummary(), QStringLiteral("3 枚のベゼルを追加しました（1 機種）"));
    ASSERT_TRUE(model->selectedBezel());
    EXPECT_EQ(model->selectedBezel()->modelName(), QStringLiteral("iPhone 13"));
    EXPECT_EQ(model->selectedBezel()->effectiveOrientation(), BezelOrientation::portrait)
        << "the group's portrait pick, not the first file added";
    ASSERT_FALSE(progress.isEmpty());
    // The arguments are files done and files in total, so the last report must be 3 of 3.
    EXPECT_EQ(progress.last().at(0).toLongLong(), 3);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 3);
}

TEST_F(ImportTest, EverythingTheImportReportsArrivesOnTheGuiThreadInOrder) {
    framePNG(QStringLiteral("iPhone 13/Blue.png"));
    framePNG(QStringLiteral("iPhone 13/Pink.png"));
    framePNG(QStringLiteral("iPhone 14/Blue.png"));
    QStringList offThread;
    QStringList afterImport;
    bool ended = false;
    // Notes the moment isImporting() turns false; a watched signal seen after that is recorded as
    // late.
    QObject::connect(model.get(), &AppModel::isImportingChanged, model.get(),
                     [&] { ended = !model->isImporting(); });
    // The direct connection runs the slot in whichever thread emits the signal. With the default
    // connection type Qt would queue it over to the model's thread and hide a wrong emitter. The
    // name is captured by value because the parameter is gone once watch() returns.
    const auto watch = [&](auto signal, const char *name) {
        QObject::connect(
            model.get(), signal, model.get(),
            [&, name] {
                if (QThread::currentThread() != qApp->thread())
                    offThread.append(QString::fromLatin1(name));
                if (ended)
                    afterImport.append(QString::fromLatin1(name));
            },
            Qt::DirectConnection);
    };
    watch(&AppModel::importProgressChanged, "importProgressChanged");
    watch(&AppModel::bezelsChanged, "bezelsChanged");
    watch(&AppModel::selectedBezelFileChanged, "selectedBezelFileChanged");
    model->addBezelOrFolder({temp.filePath(QStringLiteral("sources/iPhone 13")),
                             temp.filePath(QStringLiteral("sources/iPhone 14"))});
    waitForImport();
    EXPECT_TRUE(offThread.isEmpty()) << offThread.join(u' ').toStdString() << " came from another thread";
    EXPECT_TRUE(afterImport.isEmpty())
        << afterImport.join(u' ').toStdString() << " came after the import ended";
    // Two folders passed in one call form one import: 2 + 1 bezels over two models.
    EXPECT_EQ(model->importSummary(), QStringLiteral("3 枚のベゼルを追加しました（2 機種）"));
}

TEST_F(ImportTest, SecondImportWhileOneRunsIsDropped) {
    framePNG(QStringLiteral("iPhone 13/Blue.png"));
    framePNG(QStringLiteral("iPhone 14/Blue.png"));
    model->addBezelOrFolder({temp.filePath(QStringLiteral("sources/iPhone 13"))});
    // No event loop runs between the two calls, so the first import still counts as running and
    // this one is ignored without being queued.
    model->addBezelOrFolder({temp.filePath(QStringLiteral("sources/iPhone 14"))});
    waitForImport();
    EXPECT_EQ(model->importSummary(), QStringLiteral("1 枚のベゼルを追加しました（1 機種）"));
    EXPECT_EQ(model->modelGroups().size(), 2) << "only iPhone 11 and iPhone 13";
}

TEST_F(ImportTest, ImportAddingNothingKeepsTheSelection) {
    // The folder exists but holds no PNG, so it belongs on the summary's empty-folder line and not
    // among the failures.
    QDir().mkpath(temp.filePath(QStringLiteral("sources/Empty")));
    model->addBezelOrFolder({temp.filePath(QStringLiteral("sources/Empty"))});
    waitForImport();
    EXPECT_EQ(model->importSummary(),
              QStringLiteral("0 枚のベゼルを追加しました（0 機種）\nPNG が見つからないフォルダ: Empty"));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("old.png"));
}

// Four bezels in three models. iPhone 15 has two colours, so a deletion can fail halfway, and
// iPhone 16 is the model selected at the start.
class LibraryActionTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(
            phone(QStringLiteral("15-black.png"), QStringLiteral("iPhone 15"), QStringLiteral("Black")));
        registerBezel(
            phone(QStringLiteral("15-white.png"), QStringLiteral("iPhone 15"), QStringLiteral("White")));
        registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
        registerBezel(phone(QStringLiteral("air.png"), QStringLiteral("iPad Air")));
        start();
    }
};

TEST_F(LibraryActionTest, DeletingTheSelectedModelSelectsTheDefault) {
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    model->deleteModel(group(QStringLiteral("iPhone 16")));
    // With iPhone 16 gone the selection falls back to the first colour of iPhone 15, and three of
    // the four bezels remain.
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15-black.png"));
    EXPECT_FALSE(model->thumbnails().contains(QStringLiteral("16.png")));
    EXPECT_EQ(model->bezels().size(), 3);
}

TEST_F(LibraryActionTest, DeletingAnotherModelKeepsTheSelection) {
    model->deleteModel(group(QStringLiteral("iPhone 15")));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    // Both colours go with their model, which leaves 4 - 2 = 2.
    EXPECT_EQ(model->bezels().size(), 2);
    EXPECT_FALSE(model->thumbnails().contains(QStringLiteral("15-black.png")));
}

TEST_F(LibraryActionTest, DeletingStopsAtTheFirstFailure) {
    const BezelModelGroup fifteen = group(QStringLiteral("iPhone 15"));
    // Removes the image without telling the model, so deleting the group fails on its first bezel.
    QFile::remove(library.imageURL(fifteen.bezels.first()));
    model->deleteModel(fifteen);
    EXPECT_TRUE(model->errorMessage());
    EXPECT_TRUE(QFile::exists(library.imageURL(fifteen.bezels.last()))) << "the second bezel was not touched";
}

TEST_F(LibraryActionTest, DeletingAgainAfterAFailureFinishesTheJob) {
    // This copy keeps both bezels, so their paths can still be checked after the model's own list
    // has shrunk.
    const BezelModelGroup fifteen = group(QStringLiteral("iPhone 15"));
    QFile::remove(library.imageURL(fifteen.bezels.first()));
    model->deleteModel(fifteen);
    ASSERT_TRUE(model->errorMessage());
    EXPECT_EQ(model->bezels().size(), 3) << "the list shows what is left after the failure";
    // Clears the first failure, so the check below sees just the outcome of the second attempt.
    model->setErrorMessage(std::nullopt);

    // The group is fetched again because the list was refreshed: it now holds the white bezel
    // alone, without the one whose image made the first attempt fail.
    model->deleteModel(group(QStringLiteral("iPhone 15")));
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_FALSE(QFile::exists(library.imageURL(fifteen.bezels.last())));
    EXPECT_EQ(model->bezels().size(), 2);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
}

TEST_F(LibraryActionTest, SavingTheScreenAreaRebuildsThePreviewAndKeepsTheCrop) {
    loadScreenshot({500, 1000});
    model->setCrop({2, 0.1, 0.1});
    // Read back from the model, so the comparison uses the crop as it was stored.
    const ScreenCrop crop = model->crop();
    // Connected after the load and the crop change, so the one expected signal comes from saving.
    QSignalSpy previews(model.get(), &AppModel::previewChanged);
    Bezel edited = *model->selectedRegisteredBezel();
    // Moves the area by 10 px and makes it 230 × 480, so its proportions are no longer exactly the
    // screenshot's 1 : 2.
    edited.aperture = {30, 30, 230, 480, 0, std::nullopt};
    model->updateBezel(edited);
    EXPECT_EQ(model->selectedBezel()->aperture, edited.aperture);
    EXPECT_EQ(model->crop(), crop) << "zoom and offset stay";
    EXPECT_EQ(previews.count(), 1);

    model->selectModel(group(QStringLiteral("iPhone 16")));
    EXPECT_EQ(model->crop(), crop) << "the edited area is the reference for the next selection";
}

// A frame with no stored orientation takes it from its screen area, so an edit can turn it over.
TEST_F(AppModelTest, EditingTheTurnedBezelIntoItsOtherOrientationKeepsRecordAndImageTogether) {
    TestBezel drawing = phone(QStringLiteral("15.png"), QStringLiteral("iPhone 15"));
    // With an orientation stored, the new area below could not turn the frame over.
    drawing.orientation = std::nullopt;
    registerBezel(drawing);
    start();
    loadScreenshot({1000, 500});
    ASSERT_TRUE(model->isBezelTurned()) << "the portrait frame is shown turned for the wide screenshot";
    // The 290 × 540 drawing with its sides swapped.
    ASSERT_EQ(model->bezelImage()->size(), QSize(540, 290));

    // The edit starts from the record as registered, in the upright image's coordinates, and not
    // from the turned bezel that is on show.
    Bezel edited = *model->selectedRegisteredBezel();
    // At 250 × 120 the area is wider than tall, so the frame now counts as landscape although its
    // image is still 290 × 540. It then fits the wide screenshot without being turned.
    edited.aperture = {20, 20, 250, 120, 0, std::nullopt};
    model->updateBezel(edited);
    ASSERT_FALSE(model->errorMessage());
    const Bezel shown = *model->selectedBezel();
    EXPECT_EQ(shown.effectiveOrientation(), BezelOrientation::landscape);
    EXPECT_FALSE(model->isBezelTurned());
    EXPECT_EQ(shown.aperture, edited.aperture);
    const QSize recorded(int(shown.imageWidth), int(shown.imageHeight));
    ASSERT_TRUE(model->bezelImage());
    EXPECT_EQ(model->bezelImage()->size(), recorded) << "the image is no longer turned";
    ASSERT_TRUE(model->preview());
    EXPECT_EQ(model->preview()->size(), recorded) << "the frame is drawn at its own proportions";
    // Clamping the crop to the new area must change nothing, which shows that it was already
    // brought within the limits of 250 × 120.
    EXPECT_EQ(model->crop(), model->crop().clamped(1000, 500, 250, 120));
}

TEST_F(LibraryActionTest, SavingABezelWhoseImageIsGoneFails) {
    Bezel gone = *model->selectedRegisteredBezel();
    // The record is otherwise valid; the file name alone no longer leads to a bezel.
    gone.bezelFile = QStringLiteral("missing.png");
    model->updateBezel(gone);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("ベゼルが見つかりません"));
}

TEST_F(LibraryActionTest, EditorImage) {
    EXPECT_EQ(model->bezelImage(*model->selectedRegisteredBezel())->size(), QSize(290, 540));
    Bezel gone = *model->selectedRegisteredBezel();
    gone.bezelFile = QStringLiteral("missing.png");
    // A missing image gives an empty result here, so callers have to check before using it.
    EXPECT_FALSE(model->bezelImage(gone));
}

} // namespace
