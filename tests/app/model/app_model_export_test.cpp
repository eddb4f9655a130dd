// SPDX-License-Identifier: MIT
// Proposed file names, the PNG export and presets.
#include "fixtures.h"
#include "image_file.h"
#include "library_fixtures.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// Drives the application model through file naming, export and presets, and checks the results in
// the model, in the settings and on disk. Tests first register bezels, then call start(), then
// load a screenshot, and the ExportTest and PresetTest fixtures do this in SetUp. Exports take
// their target from services.exportChoice, while services.exportPanels records what each panel was
// asked. Preset tests compare the model's list with the saved file and count previewChanged
// signals to catch needless rebuilds.
struct FileNameCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    std::optional<TestBezel> bezel;
    // Left empty, nothing is stored and the proposed name carries no size.
    std::optional<QString> exportSize;
    std::optional<QString> screenshot;
    QString expected;
};

class FileNameTest : public AppModelTest, public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(FileNameTest, ProposedName) {
    const FileNameCase &c = GetParam();
    if (c.bezel)
        registerBezel(*c.bezel);
    // Stored before start() and never passed to a setter, so a size in the name shows that the
    // model took it from the settings.
    if (c.exportSize)
        settings.setValue(QStringLiteral("exportSizeID"), *c.exportSize);
    start();
    if (c.screenshot)
        model->loadScreenshot(screenshotFile({250, 500}, *c.screenshot));
    EXPECT_EQ(model->suggestedFileName(), c.expected);
}

// Names are built as screenshot, bezel, size: Home.png with iPhone 16 Pro at 1290x2796 gives
// "Home_iPhone 16 Pro_1290x2796.png". Missing parts fall back to "screenshot" and "bezel", and a
// landscape bezel swaps the size to 2796x1290. A slash or colon in the bezel's name becomes a
// hyphen, since a slash would otherwise split the file name into folders.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameTest,
    ::testing::Values(
        FileNameCase{"nothingLoaded", std::nullopt, std::nullopt, std::nullopt,
                     QStringLiteral("screenshot_bezel.png")},
        FileNameCase{"appStoreSize", phone(QStringLiteral("p.png"), QStringLiteral("iPhone 16 Pro")),
                     QStringLiteral("iPhone-1290x2796"), QStringLiteral("Home.png"),
                     QStringLiteral("Home_iPhone 16 Pro_1290x2796.png")},
        FileNameCase{"landscapeCanvas",
                     landscapePhone(QStringLiteral("l.png"), QStringLiteral("iPhone 16 Pro")),
                     QStringLiteral("iPhone-1290x2796"), std::nullopt,
                     QStringLiteral("screenshot_iPhone 16 Pro_2796x1290.png")},
        FileNameCase{"ownSizeHasNoSuffix", phone(QStringLiteral("p.png"), QStringLiteral("iPhone 16 Pro")),
                     std::nullopt, QStringLiteral("Home.png"), QStringLiteral("Home_iPhone 16 Pro.png")},
        FileNameCase{"slashAndColon", phone(QStringLiteral("p.png"), QStringLiteral("Pixel 9/Pro: XL")),
                     std::nullopt, QStringLiteral("Home.png"), QStringLiteral("Home_Pixel 9-Pro- XL.png")}),
    [](const ::testing::TestParamInfo<FileNameCase> &info) { return info.param.name; });

class ExportTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
        start();
        loadScreenshot({500, 1000});
    }
};

TEST_F(ExportTest, WritesTheBezelSizedPNGWhereThePanelSays) {
    const QString path = temp.filePath(QStringLiteral("out/Framed.png"));
    QDir().mkpath(temp.filePath(QStringLiteral("out")));
    services.exportChoice = path;
    model->exportPNG();
    ASSERT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
    ASSERT_EQ(services.exportPanels.size(), 1);
    EXPECT_EQ(services.exportPanels.first().fileName, QStringLiteral("Shot_iPhone 16.png"));
    // No folder has been remembered yet, so the panel gets no starting place.
    EXPECT_FALSE(services.exportPanels.first().startDirectory);
    const QImage written = ImageFile::load(path);
    // The screenshot is 500x1000, so 290x540 shows that the output follows the bezel's size and
    // not the screenshot's.
    EXPECT_EQ(written.size(), QSize(290, 540));
    EXPECT_TRUE(written.hasAlphaChannel());
    EXPECT_EQ(settings.value(QStringLiteral("lastExportDirectory")).toString(),
              temp.filePath(QStringLiteral("out")));
}

TEST_F(ExportTest, AppStoreSizeWritesTheOpaqueCanvas) {
    model->setExportSizeID(QStringLiteral("iPhone-1290x2796"));
    services.exportChoice = temp.filePath(QStringLiteral("Canvas.png"));
    model->exportPNG();
    const QImage written = ImageFile::load(temp.filePath(QStringLiteral("Canvas.png")));
    EXPECT_EQ(written.size(), QSize(1290, 2796));
    EXPECT_FALSE(written.hasAlphaChannel());
}

TEST_F(ExportTest, FailedExportStillRemembersTheFolder) {
    // The folder is never created, which is what makes the write fail.
    const QString missing = temp.filePath(QStringLiteral("missing"));
    services.exportChoice = missing + QStringLiteral("/Framed.png");
    model->exportPNG();
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("書き出しに失敗: ")))
        << model->errorMessage()->toStdString();

    // The choice is unchanged, so this export cannot succeed either. Only the folder offered to
    // the second panel matters here.
    model->exportPNG();
    ASSERT_EQ(services.exportPanels.size(), 2);
    EXPECT_EQ(services.exportPanels.last().startDirectory, missing) << "the next panel starts in that folder";
}

TEST_F(ExportTest, AFileThatIsNotARegularFileIsRefusedInTheAlertAndLeftAsItWas) {
    for (const LibraryFixtures::SpecialFile &special : LibraryFixtures::specialFiles()) {
        const QString path =
            temp.filePath(QString::fromLatin1(special.kind).replace(u' ', u'-') + QStringLiteral(".png"));
        if (!special.make(path))
            continue; // a device node needs root
        services.exportChoice = path;
        model->exportPNG();
        // The path is part of the expected text and differs for each kind, so a message left from
        // the previous round cannot pass.
        EXPECT_EQ(model->errorMessage(),
                  QStringLiteral("書き出しに失敗: 通常のファイルではないため置き換えません: ") + path)
            << special.kind;
        // Looks at the disk as well, because a message alone would not show that the file was left
        // in place.
        EXPECT_NE(LibraryFixtures::kindAt(path), QStringLiteral("regular"))
            << special.kind << " was replaced";
    }
}

TEST_F(ExportTest, ARelativePathBeginningWithAColonIsAFileInTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is put back straight after the
    // export, before any check.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    // Qt reads a path that starts with a colon as one of its built-in resources, so the bare name
    // would not reach the disk.
    services.exportChoice = QStringLiteral(":framed.png");
    model->exportPNG();
    QDir::setCurrent(previous);
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(ImageFile::load(temp.path() + QStringLiteral("/:framed.png")).size(), QSize(290, 540));
}

TEST_F(ExportTest, CancelledPanelChangesNothing) {
    // Written after SetUp has started the model, so the panel shows it only if the export reads
    // the setting at that moment.
    settings.setValue(QStringLiteral("lastExportDirectory"), QStringLiteral("/earlier"));
    // No exportChoice is set, which stands for a cancelled panel.
    model->exportPNG();
    EXPECT_EQ(services.exportPanels.first().startDirectory, QStringLiteral("/earlier"));
    EXPECT_EQ(settings.value(QStringLiteral("lastExportDirectory")).toString(), QStringLiteral("/earlier"));
    EXPECT_FALSE(model->errorMessage());
}

// Uses the plain fixture because ExportTest would already have loaded a screenshot.
TEST_F(AppModelTest, NothingToExportOpensNoPanel) {
    registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
    start();
    model->exportPNG();
    EXPECT_TRUE(services.exportPanels.isEmpty());
}

// Two bezels, so that a preset can switch between them. The tests below count on 16.png being the
// selected one after SetUp.
class PresetTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(phone(QStringLiteral("15.png"), QStringLiteral("iPhone 15")));
        registerBezel(phone(QStringLiteral("16.png"), QStringLiteral("iPhone 16")));
        start();
        loadScreenshot({500, 1000});
    }

    QStringList names() const {
        QStringList result;
        for (const Preset &preset : model->presets())
            result.append(preset.name);
        return result;
    }
};

TEST_F(PresetTest, SaveReplacesByNameInPlaceAndIgnoresBlankNames) {
    // Surrounding white space is trimmed, so this is stored as "A" and the later save under "A"
    // replaces it.
    model->savePreset(QStringLiteral("  A \n"));
    model->setBackgroundKind(BackgroundKind::solid);
    model->savePreset(QStringLiteral("B"));
    // Changes the selection between the two saves of "A", so the bezel file tells which of them
    // was kept.
    model->setSelectedBezelFile(QStringLiteral("15.png"));
    model->savePreset(QStringLiteral("A"));
    model->savePreset(QStringLiteral(" \t\n"));
    // The order A, B shows replacement in place. Removing and appending would give B, A, and the
    // blank name adds no entry.
    ASSERT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(model->presets().first().bezelFile, QStringLiteral("15.png"));
    EXPECT_EQ(model->presets().first().settings, model->settings());
    // A second store reads the folder afresh, so this compares what is on disk and not the model's
    // own copy.
    EXPECT_EQ(PresetStore(library.appDirectory()).load(), model->presets()) << "the file holds the same list";

    model->deletePreset(model->presets().first());
    EXPECT_EQ(names(), QStringList{QStringLiteral("B")});
}

TEST_F(AppModelTest, SavingOverADamagedPresetsFileKeepsItsGoodPresetsAndSaysWhereTheFileWent) {
    const QString file = QDir(library.appDirectory()).filePath(QStringLiteral("presets.json"));
    ASSERT_TRUE(QDir().mkpath(library.appDirectory()));
    // The second entry has no settings and cannot be read as a preset, while the JSON as a whole
    // stays valid.
    const QByteArray damaged =
        R"([{"name": "kept", "settings": {"background": {"transparent": {}}}}, {"name": "lost?"}])";
    QFile presets(file);
    ASSERT_TRUE(presets.open(QIODevice::WriteOnly));
    presets.write(damaged);
    // Closing flushes the bytes to disk before start() reads the file.
    presets.close();
    start();
    ASSERT_EQ(model->presets().size(), 1) << "the readable preset is shown";

    model->savePreset(QStringLiteral("new"));

    ASSERT_EQ(model->presets().size(), 2);
    EXPECT_EQ(model->presets().first().name, QStringLiteral("kept"));
    const QString kept = QDir(library.appDirectory()).filePath(QStringLiteral("presets-unreadable.json"));
    EXPECT_EQ(model->errorMessage(),
              QStringLiteral("プリセットのファイルに読み込めない部分があったため、元のファイルを ") + kept +
                  QStringLiteral(" に残し、読み込めたプリセットで保存し直しました"));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the entry that could not be read can still be recovered by hand.
    EXPECT_EQ(keptFile.readAll(), damaged);
}

TEST_F(PresetTest, ApplyingRebuildsThePreviewOnceAndSelectsThePresetsBezel) {
    const RGBAColor start{1, 0, 0, 1};
    const RGBAColor end{0, 0, 1, 1};
    const Preset gradient{
        QStringLiteral("G"), QStringLiteral("15.png"), {BackgroundStyle::gradient(start, end, 45)}};
    // Attached after SetUp, so that only the signals caused by apply() are counted.
    QSignalSpy previews(model.get(), &AppModel::previewChanged);
    model->apply(gradient);
    // The preset changes both the background and the bezel, from 16.png to 15.png, and still may
    // cause only one rebuild.
    EXPECT_EQ(previews.count(), 1) << "one rebuild, not one per field";
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::gradient);
    EXPECT_EQ(model->settings(), gradient.settings);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15.png"));
    EXPECT_FALSE(model->isBezelTurned());
}

TEST_F(PresetTest, TransparentPresetWithoutBezelKeepsColoursAndSelection) {
    model->setSolidColor(Qt::yellow);
    model->setBackgroundKind(BackgroundKind::solid);
    QSignalSpy previews(model.get(), &AppModel::previewChanged);
    // Without a bezel file the preset leaves the selection alone, and a transparent background
    // carries no colour to overwrite the yellow.
    model->apply(Preset{QStringLiteral("T"), std::nullopt, {BackgroundStyle::transparent()}});
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::transparent);
    EXPECT_EQ(model->solidColor(), QColor(Qt::yellow)) << "kept for later";
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    EXPECT_EQ(previews.count(), 1) << "the preview shows the new background";
}

// No bezel is registered as gone.png, so the selection stays on 16.png and the user gets no error.
TEST_F(PresetTest, PresetOfAMissingBezelAppliesOnlyTheBackground) {
    model->apply(
        Preset{QStringLiteral("S"), QStringLiteral("gone.png"), {BackgroundStyle::solid({0, 1, 0, 1})}});
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::solid);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("16.png"));
    EXPECT_FALSE(model->errorMessage());
}

TEST_F(PresetTest, UnwritablePresetsFileIsReported) {
    // A folder in the file's place makes the write fail. It is made after the model has started,
    // so only saving meets it.
    QDir().mkpath(temp.filePath(QStringLiteral("data/presets.json")));
    model->savePreset(QStringLiteral("A"));
    EXPECT_TRUE(model->errorMessage());
    // A preset that could not be saved must not stay in the list, or the model would show
    // something the disk does not hold.
    EXPECT_TRUE(model->presets().isEmpty());
}

} // namespace
