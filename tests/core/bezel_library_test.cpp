// SPDX-License-Identifier: MIT
#include "bezel_library.h"

#include "bezel_detector.h"
#include "image_file.h"
#include "library_fixtures.h"
#include "thread_budget.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

using namespace LibraryFixtures;

namespace {

// Runs a BezelLibrary against a real temporary folder and checks both what it returns and which
// files it leaves. Sources are written below in/ and go through add, importFolder or the bundled
// install; the library then holds a PNG and a JSON sidecar of the same base name for each bezel,
// which list reads back. The tests also plant, edit or delete stored files directly to see how
// later calls cope. Each test has its own root, and the derived fixture further down adds a folder
// of shipped bezels and the marker of a finished install.
class BezelLibraryTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Has to stay below root: members are constructed in the order of declaration, and the
    // library's path is taken from root.
    BezelLibrary library{root.path() + QStringLiteral("/Pavilo")};

    // An empty argument gives the input folder itself, which one test uses to create it.
    QString in(const QString &relative) const { return root.path() + QStringLiteral("/in/") + relative; }
    QString stored(const QString &fileName) const {
        return library.bezelsDirectory() + QLatin1Char('/') + fileName;
    }
    QStringList storedFiles() const { return entries(library.bezelsDirectory()); }

    // A sidecar written by hand, as an edited or damaged file would be.
    void writeSidecar(const QString &sidecarName, const Bezel &bezel) const {
        // Goes past library.update, which would refuse some of the records planted here, such as
        // those with a missing image or an unsafe file name.
        bezel.write(stored(sidecarName));
    }
};

// The sizes and the window are those of the image that writePortraitPNG makes, so a record that
// names such an image agrees with it.
Bezel bezelRecord(const QString &file, const QString &name) {
    Bezel bezel;
    bezel.name = name;
    bezel.bezelFile = file;
    bezel.imageWidth = 60;
    bezel.imageHeight = 100;
    bezel.aperture = {10, 10, 40, 80, 0, std::nullopt};
    return bezel;
}

// Turns an expected exception into its case for comparison. An exception of another type passes
// through and fails the test.
template <typename ErrorType, typename Operation> typename ErrorType::Case caseOf(Operation &&operation) {
    try {
        std::forward<Operation>(operation)();
    } catch (const ErrorType &error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "the operation did not fail";
    // The value returned here could equal the expected case, so the failure added above is what
    // makes the test fail.
    return {};
}

TEST_F(BezelLibraryTest, DefaultLocationIsTheDataFolderAndNothingIsCreatedBeforeUse) {
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pavilo");
    // This folder lies in the data location of the account running the test, not below root, and
    // all it holds is deleted here and again at the end. Starting without it lets the later check
    // show that the constructor creates nothing.
    QDir(expected).removeRecursively();
    const BezelLibrary defaultLibrary;
    EXPECT_EQ(defaultLibrary.appDirectory(), expected);
    EXPECT_EQ(defaultLibrary.bezelsDirectory(), expected + QStringLiteral("/Bezels"));
    EXPECT_FALSE(QFileInfo::exists(expected)) << "constructing a library must not touch the disk";
    // Listing is the first use and creates the folders, so the check that nothing exists has to
    // come before it.
    EXPECT_TRUE(defaultLibrary.list().isEmpty());
    EXPECT_TRUE(QFileInfo(expected + QStringLiteral("/Bezels")).isDir());
    QDir(expected).removeRecursively();
}

TEST_F(BezelLibraryTest, AddKeepsTheExtensionCaseAndNamesTheSidecarAfterTheBase) {
    const QString source = writePortraitPNG(in(QStringLiteral("Frame.PNG")));
    const Bezel bezel = library.add(source);
    EXPECT_EQ(bezel.bezelFile, QStringLiteral("Frame.PNG"));
    EXPECT_EQ(bezel.name, QStringLiteral("Frame"));
    // Both names share the base Frame. Upper case sorts before lower case here, which puts the PNG
    // first.
    EXPECT_EQ(storedFiles(), QStringList({QStringLiteral("Frame.PNG"), QStringLiteral("Frame.json")}));
    EXPECT_EQ(readFile(stored(QStringLiteral("Frame.PNG"))), readFile(source))
        << "the image is copied byte for byte";
    EXPECT_EQ(Bezel::load(stored(QStringLiteral("Frame.json"))), bezel);
    EXPECT_EQ(bezel.imageWidth, 60);
    EXPECT_EQ(bezel.imageHeight, 100);
    EXPECT_EQ(bezel.aperture, (Aperture{10, 10, 40, 80, 0, std::nullopt}));
    EXPECT_EQ(library.list(), QList<Bezel>{bezel});
}

// The content is a valid PNG, so the refusal rests on the file name's extension.
TEST_F(BezelLibraryTest, AddRefusesAFileThatIsNotNamedPNG) {
    const QString photo = writePortraitPNG(in(QStringLiteral("photo.jpg")));
    EXPECT_EQ(caseOf<BezelLibraryError>([&] { library.add(photo); }), BezelLibraryError::Case::notPNG);
    EXPECT_EQ(BezelLibraryError(BezelLibraryError::Case::notPNG).description(),
              QStringLiteral("ベゼルには PNG ファイルを指定してください"));
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(BezelLibraryTest, AddingTheSamePNGTwiceStoresTwoBezelsWithTheSameMeta) {
    const QString source = writePortraitPNG(in(QStringLiteral("iPhone 15 - Blue - Portrait.png")));
    const Bezel first = library.add(source);
    const Bezel second = library.add(source);
    EXPECT_EQ(first.bezelFile, QStringLiteral("iPhone 15 - Blue - Portrait.png"));
    // The number goes between base and extension, and the sidecar follows the new base, so the two
    // copies do not share one.
    EXPECT_EQ(second.bezelFile, QStringLiteral("iPhone 15 - Blue - Portrait-2.png"));
    // The names are read from the source, not from the uniquified copy.
    for (const Bezel &bezel : {first, second}) {
        EXPECT_EQ(bezel.name, QStringLiteral("iPhone 15"));
        EXPECT_EQ(bezel.model, QStringLiteral("iPhone 15"));
        EXPECT_EQ(bezel.color, QStringLiteral("Blue"));
        EXPECT_EQ(bezel.orientation, BezelOrientation::portrait);
    }
    EXPECT_EQ(library.list().size(), 2);
}

// A given name wins over everything else; without one the name comes from the given meta's model.
// The meta replaces what would have been read from the file name.
TEST_F(BezelLibraryTest, AddUsesTheGivenNameAndMeta) {
    const QString source = writePortraitPNG(in(QStringLiteral("frame.png")));
    BezelMeta meta;
    meta.model = QStringLiteral("Pixel 8");
    meta.variant = QStringLiteral("Outer Open");
    const Bezel named = library.add(source, QStringLiteral("My phone"), meta);
    EXPECT_EQ(named.name, QStringLiteral("My phone"));
    EXPECT_EQ(named.model, QStringLiteral("Pixel 8"));
    EXPECT_EQ(named.variant, QStringLiteral("Outer Open"));
    // The image is taller than wide, but add does not derive an orientation from that;
    // importFolder does, as a later test shows.
    EXPECT_FALSE(named.orientation.has_value());
    EXPECT_EQ(library.add(source, std::nullopt, meta).name, QStringLiteral("Pixel 8"));
}

// The two files fail at different stages: the first decodes but has no window, the second does not
// decode at all. In both cases neither an image nor a sidecar may remain.
TEST_F(BezelLibraryTest, AFailedAddLeavesNothingBehind) {
    const QString opaque = in(QStringLiteral("opaque.png"));
    // QImage::save does not create missing folders, so the input folder has to exist first.
    QDir().mkpath(in(QString()));
    QImage solid(20, 20, QImage::Format_ARGB32);
    solid.fill(Qt::black);
    ASSERT_TRUE(solid.save(opaque, "png"));
    EXPECT_EQ(caseOf<BezelDetectorError>([&] { library.add(opaque); }),
              BezelDetectorError::Case::noScreenRegion);
    const QString garbage = writeFile(in(QStringLiteral("garbage.png")), "not an image");
    EXPECT_EQ(caseOf<ImageFileError>([&] { library.add(garbage); }), ImageFileError::Case::cannotDecode);
    EXPECT_TRUE(storedFiles().isEmpty()) << storedFiles().join(u' ').toStdString();
}

TEST_F(BezelLibraryTest, AddOfAMissingFileReportsTheSystemError) {
    try {
        library.add(in(QStringLiteral("missing.png")));
        ADD_FAILURE() << "adding a missing file succeeded";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(BezelLibraryTest, UniqueFileNameCountsUpFromTwo) {
    library.ensureDirectories();
    EXPECT_EQ(library.uniqueFileName(QStringLiteral("Frame.png")), QStringLiteral("Frame.png"));
    writePortraitPNG(stored(QStringLiteral("Frame.png")));
    writePortraitPNG(stored(QStringLiteral("Frame-2.png")));
    // Frame.png and Frame-2.png are both on disk, so counting goes on to 3.
    EXPECT_EQ(library.uniqueFileName(QStringLiteral("Frame.png")), QStringLiteral("Frame-3.png"));
    // Only the image name counts; a sidecar alone does not take the name.
    writeFile(stored(QStringLiteral("Other.json")), "{}");
    EXPECT_EQ(library.uniqueFileName(QStringLiteral("Other.png")), QStringLiteral("Other.png"));
}

TEST_F(BezelLibraryTest, NamesDifferingOnlyInTheCaseOfTheExtensionKeepTheirOwnSidecars) {
    // Frame.png and Frame.PNG are two files here, but both would be described by Frame.json.
    const Bezel lower = library.add(writePortraitPNG(in(QStringLiteral("a/Frame.png"))));
    // The second file moves to the base Frame-2 and keeps its upper-case extension, which gives it
    // a sidecar of its own.
    const Bezel upper = library.add(writeLandscapePNG(in(QStringLiteral("b/Frame.PNG"))));
    EXPECT_EQ(upper.bezelFile, QStringLiteral("Frame-2.PNG"));
    EXPECT_EQ(Bezel::load(stored(QStringLiteral("Frame.json"))), lower)
        << "the first bezel's sidecar was replaced";
    EXPECT_EQ(library.list().size(), 2);

    // An import picks names by the same rule: the bases Frame and Frame-2 are taken, so this file
    // becomes Frame-3.PNG. It is not a duplicate of the copy added before, because that one has no
    // orientation.
    const BezelLibrary::ImportResult imported = library.importFolder(in(QStringLiteral("b")));
    ASSERT_EQ(imported.added.size(), 1) << imported.failed.join(u'\n').toStdString();
    EXPECT_EQ(imported.added.first().bezelFile, QStringLiteral("Frame-3.PNG"));
    EXPECT_EQ(library.list().size(), 3);

    // A sidecar whose own image is gone keeps no name.
    writeSidecar(QStringLiteral("Gone.json"),
                 bezelRecord(QStringLiteral("Gone.PNG"), QStringLiteral("Gone")));
    // Gone.json names Gone.PNG, which does not exist, so there is no bezel whose sidecar a new
    // Gone.png would replace.
    EXPECT_EQ(library.uniqueFileName(QStringLiteral("Gone.png")), QStringLiteral("Gone.png"));
}

// The prefix is recognised in either case, and underscores and hyphens become spaces. Just the
// last extension is dropped, so the dot in v1.2 survives.
TEST(BezelLibraryNames, DefaultNameDropsTheExtensionThePrefixAndTheSeparators) {
    const std::pair<const char *, const char *> cases[] = {
        {"bezel-iPhone_16-Pro.png", "iPhone 16 Pro"},
        {"Frame.PNG", "Frame"},
        {"Bezel - iPad Air.png", "iPad Air"},
        {"v1.2.png", "v1.2"},
    };
    for (const auto &[fileName, expected] : cases)
        EXPECT_EQ(BezelLibrary::defaultName(QString::fromUtf8(fileName)), QString::fromUtf8(expected))
            << "for " << fileName;
}

// The search starts at the folder holding the file and moves up while the name is a generic one
// such as PNG, Portrait or photoshop, whatever its letter case. If it reaches the root there is no
// model. Bezels is not among the generic names and is taken as it is.
TEST(BezelLibraryNames, ModelFolderClimbsOverGenericFolderNames) {
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"/data/iPhone 15 Pro/Black.png", QStringLiteral("iPhone 15 Pro")},
        {"/data/iPhone 15 Pro/PNG/Black.png", QStringLiteral("iPhone 15 Pro")},
        {"/data/iPhone 15 Pro/Portrait/photoshop/Black.png", QStringLiteral("iPhone 15 Pro")},
        {"/data/Bezels/Black.png", QStringLiteral("Bezels")},
        {"/png/Black.png", std::nullopt},
        {"/Black.png", std::nullopt},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(BezelLibrary::modelFolderName(QString::fromUtf8(path)), expected) << "for " << path;
}

// The report names the chosen folder, not the empty subfolder in it, and the text file is neither
// a failure nor a skip. Comparing the whole result also shows that nothing else was filled in.
TEST_F(BezelLibraryTest, ImportingATreeWithoutPNGsReportsTheFolderAsEmpty) {
    writeFile(in(QStringLiteral("Phones/readme.txt")), "hello");
    QDir().mkpath(in(QStringLiteral("Phones/iPhone 15")));
    BezelLibrary::ImportResult expected;
    expected.emptyFolders = {QStringLiteral("Phones")};
    EXPECT_EQ(library.importFolder(in(QStringLiteral("Phones"))), expected);
}

// A failure line consists of the last part of the path, a colon and the reason. A folder that
// cannot be opened is a failure and not an empty folder.
TEST_F(BezelLibraryTest, ImportingAFolderThatCannotBeOpenedFailsWithOneLine) {
    BezelLibrary::ImportResult expected;
    expected.failed = {QStringLiteral("Nowhere: フォルダを開けません")};
    EXPECT_EQ(library.importFolder(in(QStringLiteral("Nowhere"))), expected);
}

TEST_F(BezelLibraryTest, ImportAddsTheFirstOfTwoFilesWithTheSameNamesInLocalizedPathOrder) {
    // "2" sorts before "10" by number, although not by code points.
    writeBezelPNG(in(QStringLiteral("Set/10/iPhone 15 - Black - Portrait.png")), {60, 100}, {10, 10, 40, 80});
    // The pictures differ in width, 60 against 70, so the width of the added bezel tells which of
    // the two was taken.
    writeBezelPNG(in(QStringLiteral("Set/2/iPhone 15 - Black - Portrait.png")), {70, 110}, {10, 10, 50, 90});
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("Set")));
    ASSERT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.added.first().imageWidth, 70) << "the file under 2/ comes first";
    // Model, colour and orientation all stand in the file name, so the second file is known to be
    // a duplicate before anything is copied.
    EXPECT_EQ(result.skippedDuplicates, 1);
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(storedFiles(), QStringList({QStringLiteral("iPhone 15 - Black - Portrait.json"),
                                          QStringLiteral("iPhone 15 - Black - Portrait.png")}))
        << "the duplicate is not copied";
}

// The PNG folder is passed over, so the model comes from the folder above it. With the model known
// from there, the file name Black is read as the colour.
TEST_F(BezelLibraryTest, ImportReadsTheModelFromTheFolderAboveGenericFolders) {
    writeLandscapePNG(in(QStringLiteral("iPhone 15 Pro/PNG/Black.png")));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("iPhone 15 Pro")));
    ASSERT_EQ(result.added.size(), 1);
    const Bezel &bezel = result.added.first();
    EXPECT_EQ(bezel.model, QStringLiteral("iPhone 15 Pro"));
    EXPECT_EQ(bezel.name, QStringLiteral("iPhone 15 Pro"));
    EXPECT_EQ(bezel.color, QStringLiteral("Black"));
    EXPECT_EQ(bezel.orientation, BezelOrientation::landscape) << "inferred from the wide screen";
    // Orientation is known only after detection, so this guards against a sidecar that was written
    // without it.
    EXPECT_EQ(Bezel::load(library.jsonURL(bezel)), bezel) << "the inferred orientation is stored";
}

// The chosen folder is itself generic, so the search for the model goes above the folder being
// imported.
TEST_F(BezelLibraryTest, AnImportedGenericFolderIsNamedAfterItsParent) {
    writePortraitPNG(in(QStringLiteral("iPhone SE/Portrait/Red.png")));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("iPhone SE/Portrait")));
    ASSERT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.added.first().model, QStringLiteral("iPhone SE"));
    EXPECT_EQ(result.added.first().color, QStringLiteral("Red"));
}

// The source's path gives model and colour but no orientation, so the file looks new until
// detection finds a wide window. Only then does it match the held bezel, by which time a copy
// exists that has to go again.
TEST_F(BezelLibraryTest, ALateDuplicateIsCopiedDetectedAndRemovedAgain) {
    BezelMeta meta;
    meta.model = QStringLiteral("iPhone 15");
    meta.color = QStringLiteral("Black");
    meta.orientation = BezelOrientation::landscape;
    // The full meta is given by hand, since held.png says nothing about the model and add would
    // leave the orientation unset.
    const Bezel existing = library.add(writeLandscapePNG(in(QStringLiteral("held.png"))), std::nullopt, meta);
    const QStringList before = storedFiles();

    writeLandscapePNG(in(QStringLiteral("iPhone 15/Black.png")));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("iPhone 15")));
    EXPECT_TRUE(result.added.isEmpty());
    EXPECT_EQ(result.skippedDuplicates, 1);
    EXPECT_EQ(storedFiles(), before) << "neither the copy nor its sidecar stays";
    EXPECT_EQ(library.list(), QList<Bezel>{existing});
}

// This is the setup of the late duplicate without the orientation on the held bezel. An unknown
// orientation matches nothing, so the import adds a second bezel of the same model and colour.
TEST_F(BezelLibraryTest, ABezelWithoutOrientationNeverCountsAsADuplicate) {
    BezelMeta meta;
    meta.model = QStringLiteral("iPhone 15");
    meta.color = QStringLiteral("Black");
    library.add(writeLandscapePNG(in(QStringLiteral("held.png"))), std::nullopt, meta);
    writeLandscapePNG(in(QStringLiteral("iPhone 15/Black.png")));
    EXPECT_EQ(library.importFolder(in(QStringLiteral("iPhone 15"))).added.size(), 1);
}

TEST_F(BezelLibraryTest, ReimportingAFolderAddsNothingAndRetriesOnlyTheFailures) {
    writePortraitPNG(in(QStringLiteral("Kit/Pixel 8 - Obsidian - Portrait.png")));
    writeLandscapePNG(in(QStringLiteral("Kit/Pixel 8/Porcelain.png")));
    writeFile(in(QStringLiteral("Kit/broken.png")), "not an image");
    const QString failure =
        QStringLiteral("broken.png: ") + ImageFileError(ImageFileError::Case::cannotDecode).description();

    const BezelLibrary::ImportResult first = library.importFolder(in(QStringLiteral("Kit")));
    EXPECT_EQ(first.added.size(), 2);
    EXPECT_EQ(first.skippedDuplicates, 0);
    EXPECT_EQ(first.failed, QStringList{failure});
    const QStringList files = storedFiles();

    const BezelLibrary::ImportResult second = library.importFolder(in(QStringLiteral("Kit")));
    EXPECT_TRUE(second.added.isEmpty());
    // The two skips take different ways: Obsidian is recognised from its file name, Porcelain only
    // once its orientation has been detected.
    EXPECT_EQ(second.skippedDuplicates, 2);
    // A failed file leaves no record behind, so the next import tries it again and reports the
    // same line.
    EXPECT_EQ(second.failed, QStringList{failure});
    EXPECT_EQ(storedFiles(), files);
}

// One source sits in a hidden folder and one is hidden itself. Each of the three has a colour of
// its own, so the added bezel shows which one got through.
TEST_F(BezelLibraryTest, ImportSkipsHiddenEntries) {
    writePortraitPNG(in(QStringLiteral("Kit/.cache/iPhone 15 - Black - Portrait.png")));
    writePortraitPNG(in(QStringLiteral("Kit/.iPhone 15 - Blue - Portrait.png")));
    writePortraitPNG(in(QStringLiteral("Kit/iPhone 15 - Red - Portrait.png")));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("Kit")));
    ASSERT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.added.first().color, QStringLiteral("Red"));
}

TEST_F(BezelLibraryTest, ImportDoesNotFollowSymbolicLinks) {
    writePortraitPNG(in(QStringLiteral("Kit/iPhone 15 - Red - Portrait.png")));
    writePortraitPNG(in(QStringLiteral("Elsewhere/iPhone 15 - Blue - Portrait.png")));
    // This link points back at the folder that contains it, so an import that followed links would
    // walk in circles.
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Kit")), in(QStringLiteral("Kit/loop"))));
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Elsewhere")), in(QStringLiteral("Kit/elsewhere"))));
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Elsewhere/iPhone 15 - Blue - Portrait.png")),
                            in(QStringLiteral("Kit/iPhone 15 - Green - Portrait.png"))));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("Kit")));
    ASSERT_EQ(result.added.size(), 1) << "only the file inside the tree is imported";
    EXPECT_EQ(result.added.first().color, QStringLiteral("Red"));
    // Entering the loop would meet the red file a second time and count it as a duplicate; zero
    // shows that the links were not even considered.
    EXPECT_EQ(result.skippedDuplicates, 0);
    EXPECT_TRUE(result.failed.isEmpty());
}

TEST_F(BezelLibraryTest, ImportReportsProgressAfterEveryFile) {
    writePortraitPNG(in(QStringLiteral("Kit/a/iPhone 15 - Red - Portrait.png")));
    writePortraitPNG(in(QStringLiteral("Kit/b/iPhone 15 - Red - Portrait.png")));
    writeFile(in(QStringLiteral("Kit/broken.png")), "not an image");
    writeFile(in(QStringLiteral("Kit/notes.txt")), "not a bezel");
    QList<std::pair<qint64, qint64>> calls;
    const BezelLibrary::ImportResult result =
        library.importFolder(in(QStringLiteral("Kit")), [&](qint64 done, qint64 total) {
            calls.append({done, total});
        });
    // The total counts the three PNG files and leaves out notes.txt. A duplicate and a failure
    // move the count forward just as an added file does.
    EXPECT_EQ(calls, (QList<std::pair<qint64, qint64>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.skippedDuplicates, 1);
    EXPECT_EQ(result.failed.size(), 1);
}

// Decoding runs ahead on several threads; names, copies, duplicates, failures and progress must
// still come out as one file after another gives them. Broken files and late duplicates free the
// copy name they took, so every later name depends on what came before. ctest runs this suite a
// second time pinned to one processor, where nothing runs ahead.
TEST_F(BezelLibraryTest, ImportOfManyFilesGivesTheResultOfOneFileAfterAnother) {
    const int count = 40;
    // Within the 40 files this picks 3, 10, 17, 24, 31 and 38. File 38 matters most, because 39 is
    // the second picture of the same model.
    const auto broken = [](int i) { return i % 7 == 3; };
    const auto lateDuplicate = [](int i) { return i % 10 == 9; }; // a second picture of model i - 1
    for (int i = 0; i < count; ++i) {
        const QString model = QStringLiteral("Phone %1").arg(lateDuplicate(i) ? i - 1 : i);
        // A second picture goes into a PNG folder below its model's folder, which is generic and
        // so gives the same model. Number-aware path order visits the files in the order of i.
        const QString path =
            in(QStringLiteral("Kit/%1/%2Frame.png").arg(model, lateDuplicate(i) ? "PNG/" : ""));
        if (broken(i))
            writeFile(path, "not an image");
        else
            writeBezelPNG(path, {60 + i, 100}, {10, 10, 40, 80});
    }
    // Each added bezel as "file, model, width", so a mix-up shows which file went wrong.
    const auto described = [](const QString &file, const QString &model, qint64 width) {
        return QStringLiteral("%1, %2, %3").arg(file, model).arg(width);
    };
    QStringList expectedAdded, expectedFiles, expectedFailed;
    qint64 expectedSkipped = 0;
    // Works out by a plain loop what an import of one file after another gives. The number moves
    // on only when a bezel is added, because a failed or skipped file gives its name back to the
    // next one.
    int nextCopy = 1;
    for (int i = 0; i < count; ++i) {
        const QString file =
            nextCopy == 1 ? QStringLiteral("Frame.png") : QStringLiteral("Frame-%1.png").arg(nextCopy);
        if (broken(i)) {
            expectedFailed.append(QStringLiteral("Frame.png: ") +
                                  ImageFileError(ImageFileError::Case::cannotDecode).description());
        } else if (lateDuplicate(i) && !broken(i - 1)) {
            // This applies to 9, 19 and 29, whose first pictures were added. File 39 takes the
            // branch below: its first picture, 38, is broken, so it is added as Phone 38 with a
            // width of 99.
            ++expectedSkipped;
        } else {
            expectedAdded.append(
                described(file, QStringLiteral("Phone %1").arg(lateDuplicate(i) ? i - 1 : i), 60 + i));
            // With 6 broken and 3 skipped files 31 are added, so the last one is Frame-31.png with
            // the sidecar Frame-31.json.
            expectedFiles << file << QFileInfo(file).completeBaseName() + QStringLiteral(".json");
            ++nextCopy;
        }
    }
    QList<std::pair<qint64, qint64>> calls;
    const BezelLibrary::ImportResult result =
        library.importFolder(in(QStringLiteral("Kit")), [&](qint64 done, qint64 total) {
            calls.append({done, total});
        });
    QStringList added;
    for (const Bezel &bezel : result.added)
        added.append(described(bezel.bezelFile, bezel.model.value_or(QString()), bezel.imageWidth));
    EXPECT_EQ(added, expectedAdded);
    EXPECT_EQ(result.failed, expectedFailed);
    EXPECT_EQ(result.skippedDuplicates, expectedSkipped);
    QList<std::pair<qint64, qint64>> expectedCalls;
    // Progress has to climb one by one from 1 to 40 even though decoding may finish out of order.
    for (int i = 1; i <= count; ++i)
        expectedCalls.append({i, count});
    EXPECT_EQ(calls, expectedCalls);
    // The stored files are listed in plain text order, where Frame-10 comes before Frame-2, while
    // the loop above collected them by number.
    expectedFiles.sort();
    EXPECT_EQ(storedFiles(), expectedFiles) << "nothing of a failed or skipped file stays";
    // The sidecar on disk has to agree with the returned bezel, including the orientation that was
    // added after detection.
    for (const Bezel &bezel : result.added)
        EXPECT_EQ(Bezel::load(library.jsonURL(bezel)), bezel);
}

// A file far larger than any bezel is not read whole ahead: a picture followed by 64 MiB of
// nothing (sparse, so it costs no disk) is imported as a one-after-another import imports it.
TEST_F(BezelLibraryTest, ImportOfAFileLargerThanAnyBezelGivesTheResultOfOneFileAfterAnother) {
    const QString large =
        writeBezelPNG(in(QStringLiteral("Kit/Large - Black - Portrait.png")), {60, 100}, {10, 10, 40, 80});
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Growing a file with resize fills the new part with zeros, which lie after the end of the
    // picture and do not disturb decoding.
    ASSERT_TRUE(file.resize(file.size() + (qint64(64) << 20)));
    file.close();
    writeBezelPNG(in(QStringLiteral("Kit/Small - Black - Portrait.png")), {60, 100}, {10, 10, 40, 80});
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("Kit")));
    ASSERT_EQ(result.added.size(), 2) << result.failed.join(u'\n').toStdString();
    EXPECT_EQ(result.added[0].bezelFile, QStringLiteral("Large - Black - Portrait.png"));
    EXPECT_EQ(result.added[0].aperture, (Aperture{10, 10, 40, 80, 0, std::nullopt}));
    // The stored file keeps the long tail: the copy is of the whole file and not just of the
    // picture in it.
    EXPECT_EQ(QFileInfo(stored(QStringLiteral("Large - Black - Portrait.png"))).size(),
              QFileInfo(large).size());
}

// The copies an import makes ahead hold a descriptor each until their turn. With few to spare they
// run the ordered part out of descriptors; the import still gives what it gives with many.
TEST_F(BezelLibraryTest, ImportWithFewDescriptorsToSpareGivesTheSameResult) {
    const int count = 150;
    for (int i = 0; i < count; ++i)
        writeBezelPNG(in(QStringLiteral("Kit/Phone %1 - Black - Portrait.png").arg(i)), {40 + i % 7, 80},
                      {5, 5, 30, 70});
    // A second library takes the same import under the normal limit, so the expected result comes
    // from the library itself instead of being written out for 150 files.
    const BezelLibrary reference(root.path() + QStringLiteral("/Reference"));
    const BezelLibrary::ImportResult expected = reference.importFolder(in(QStringLiteral("Kit")));
    ASSERT_EQ(expected.added.size(), count);
    // Declared outside the block so that the limit ends with the block and the comparisons below
    // run without it.
    BezelLibrary::ImportResult result;
    {
        // Enough for every thread to read a file and sync one beside the ordered part's own.
        const rlim_t open = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size());
        // The limit is set relative to what the process already has open. With 8 threads it leaves
        // 4 * 8 + 16 = 48 descriptors to spare, far fewer than the 150 files.
        const ResourceLimit limit(RLIMIT_NOFILE, open + rlim_t(4 * ThreadBudget::threads() + 16));
        result = library.importFolder(in(QStringLiteral("Kit")));
    }
    EXPECT_EQ(result, expected);
    EXPECT_EQ(storedFiles(), entries(reference.bezelsDirectory()));
}

TEST_F(BezelLibraryTest, ListSkipsOrphanedAndDamagedSidecarsAndSortsByOfficialModelName) {
    const auto withModel = [](const char *model) {
        BezelMeta meta;
        meta.model = QString::fromUtf8(model);
        return meta;
    };
    // Sorted by the raw model text, the prefixed name would come first.
    const Bezel ten = library.add(writePortraitPNG(in(QStringLiteral("a.png"))), std::nullopt,
                                  withModel("bezel_iPhone 10"));
    const Bezel nineBezel =
        library.add(writePortraitPNG(in(QStringLiteral("b.png"))), std::nullopt, withModel("iPhone 9"));
    const Bezel air = library.add(writePortraitPNG(in(QStringLiteral("iPad Air.png"))));
    // Three stored files must be passed over: a sidecar whose image is missing, one that is not
    // valid JSON, and a PNG that has no sidecar.
    writeSidecar(QStringLiteral("orphan.json"),
                 bezelRecord(QStringLiteral("orphan.png"), QStringLiteral("A")));
    writeFile(stored(QStringLiteral("damaged.json")), "{ not json");
    writeFile(stored(QStringLiteral("stray.png")), "an image without a sidecar");
    // The prefix is cleaned off before sorting and numbers compare by value, so iPhone 9 comes
    // before iPhone 10. The iPad was added without a model and takes its place by its name.
    EXPECT_EQ(library.list(), (QList<Bezel>{air, nineBezel, ten}));
}

TEST_F(BezelLibraryTest, UpdateRewritesTheSidecarOfAnExistingImage) {
    Bezel bezel = library.add(writePortraitPNG(in(QStringLiteral("Frame.png"))));
    bezel.name = QStringLiteral("Renamed");
    bezel.aperture.cornerRadius = 7;
    library.update(bezel);
    EXPECT_EQ(library.list(), QList<Bezel>{bezel});

    // The sidecar is still there, but whether a bezel exists is judged by its image, so update
    // refuses to write a record for nothing.
    QFile::remove(library.imageURL(bezel));
    EXPECT_EQ(caseOf<BezelLibraryError>([&] { library.update(bezel); }), BezelLibraryError::Case::notFound);
    EXPECT_EQ(BezelLibraryError(BezelLibraryError::Case::notFound).description(),
              QStringLiteral("ベゼルが見つかりません"));
}

TEST_F(BezelLibraryTest, RemoveDeletesSidecarAndImage) {
    const Bezel bezel = library.add(writePortraitPNG(in(QStringLiteral("Frame.png"))));
    library.remove(bezel);
    EXPECT_TRUE(storedFiles().isEmpty());
}

// A missing sidecar is tolerated, so that an image left alone can still be removed. A missing
// image is an error, which the second call shows.
TEST_F(BezelLibraryTest, RemoveWithTheSidecarGoneStillRemovesTheImageAndReportsAMissingImage) {
    const Bezel bezel = library.add(writePortraitPNG(in(QStringLiteral("Frame.png"))));
    QFile::remove(library.jsonURL(bezel));
    library.remove(bezel);
    EXPECT_TRUE(storedFiles().isEmpty());
    try {
        library.remove(bezel);
        ADD_FAILURE() << "removing a missing image succeeded";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
}

TEST_F(BezelLibraryTest, LoadImageDecodesTheStoredImage) {
    const Bezel bezel = library.add(writePortraitPNG(in(QStringLiteral("Frame.png"))));
    EXPECT_EQ(library.loadImage(bezel).size(), QSize(60, 100));
    QFile::remove(library.imageURL(bezel));
    // A missing image is reported like an undecodable one, so a caller of loadImage has one case
    // to handle for both.
    EXPECT_EQ(caseOf<ImageFileError>([&] { library.loadImage(bezel); }), ImageFileError::Case::cannotDecode);
}

// An edited sidecar must not make the library read, write or delete files outside its folder.
TEST_F(BezelLibraryTest, ABezelFileThatIsNotAPlainFileNameIsRefused) {
    const QString victim = writePortraitPNG(root.path() + QStringLiteral("/victim.png"));
    library.ensureDirectories();
    // The entries break the rule in different ways: no name at all, names of folders, relative and
    // absolute paths, a NUL that would cut the name short in a system call, and a name that
    // belongs to a sidecar whatever its letter case.
    const QString unsafe[] = {QString(),
                              QStringLiteral("."),
                              QStringLiteral(".."),
                              QStringLiteral("../../victim.png"),
                              QStringLiteral("sub/Frame.png"),
                              victim,
                              QStringLiteral("Frame") + QChar(0) + QStringLiteral(".png"),
                              QStringLiteral("Other.JSON")};
    for (const QString &file : unsafe) {
        SCOPED_TRACE(file.toStdString());
        const Bezel bezel = bezelRecord(file, QStringLiteral("Evil"));
        EXPECT_EQ(caseOf<BezelLibraryError>([&] { library.remove(bezel); }),
                  BezelLibraryError::Case::unsafeBezelFile);
        EXPECT_EQ(caseOf<BezelLibraryError>([&] { library.update(bezel); }),
                  BezelLibraryError::Case::unsafeBezelFile);
        EXPECT_EQ(caseOf<BezelLibraryError>([&] { library.loadImage(bezel); }),
                  BezelLibraryError::Case::unsafeBezelFile);
    }
    // This is what remove would have deleted: from the Bezels folder, ../../victim.png leads to
    // this very file.
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_EQ(BezelLibraryError(BezelLibraryError::Case::unsafeBezelFile).description(),
              QStringLiteral("ベゼルのファイル名が不正です"));

    writeSidecar(QStringLiteral("evil.json"),
                 bezelRecord(QStringLiteral("../../victim.png"), QStringLiteral("Evil")));
    writeSidecar(QStringLiteral("absolute.json"), bezelRecord(victim, QStringLiteral("Evil")));
    // The named file exists, as does the victim in the two records above, so these sidecars are
    // left out for their names and not for a missing image.
    writeSidecar(QStringLiteral("sidecar.json"),
                 bezelRecord(QStringLiteral("evil.json"), QStringLiteral("Evil")));
    EXPECT_TRUE(library.list().isEmpty())
        << "sidecars pointing outside the folder or at a sidecar are not listed";
}

// Adds a folder of shipped bezels and the path of the marker to the library fixture. The marker
// lies beside the Bezels folder and not in it, so storedFiles does not show it.
class BundledInstallTest : public BezelLibraryTest {
protected:
    QString shipped() const { return in(QStringLiteral("Shipped")); }
    QString marker() const { return library.appDirectory() + QStringLiteral("/.bundled-installed"); }

    // One bezel with a shipped sidecar whose values differ from what detection would find, and
    // one without a sidecar.
    Bezel ship() const {
        writePortraitPNG(shipped() + QStringLiteral("/Alpha.png"));
        writeLandscapePNG(shipped() + QStringLiteral("/bezel-Beta_Phone.png"));
        writeFile(shipped() + QStringLiteral("/notes.txt"), "not a bezel");
        // The name inside the sidecar deliberately differs from the PNG it lies beside, to show
        // that the install goes by the actual file.
        Bezel alpha = bezelRecord(QStringLiteral("Shipped name.png"), QStringLiteral("Alpha Phone"));
        alpha.aperture = {11, 12, 38, 76, 5, std::nullopt};
        alpha.model = QStringLiteral("Alpha Phone");
        alpha.color = QStringLiteral("Black");
        alpha.orientation = BezelOrientation::portrait;
        alpha.write(shipped() + QStringLiteral("/Alpha.json"));
        // Changed after the sidecar was written: the returned record is what the library should
        // list after the install, with the real file name in place of the shipped one.
        alpha.bezelFile = QStringLiteral("Alpha.png");
        return alpha;
    }
};

TEST_F(BundledInstallTest, CopiesTheShippedBezelsOnceUsingTheirSidecars) {
    const Bezel alpha = ship();
    library.installBundledIfNeeded(shipped());
    EXPECT_TRUE(QFileInfo::exists(marker()));
    const QList<Bezel> bezels = library.list();
    ASSERT_EQ(bezels.size(), 2);
    EXPECT_EQ(bezels.at(0), alpha) << "the shipped sidecar is used unchanged but for the file name";
    const Bezel &beta = bezels.at(1);
    EXPECT_EQ(beta.bezelFile, QStringLiteral("bezel-Beta_Phone.png"));
    EXPECT_EQ(beta.name, QStringLiteral("Beta Phone"));
    EXPECT_EQ(beta.aperture, (Aperture{10, 10, 80, 40, 0, std::nullopt}));
    // Beta has no sidecar, so its window is detected and its name is cleaned from the file name,
    // but model, colour, orientation and variant stay unset.
    EXPECT_FALSE(beta.model || beta.color || beta.orientation || beta.variant)
        << "no meta is read from names";

    library.remove(alpha);
    // The marker from the first call stops this one, so the removed Alpha.png is not copied again
    // although its name is free.
    library.installBundledIfNeeded(shipped());
    EXPECT_EQ(library.list().size(), 1) << "a deleted shipped bezel does not come back";
}

// Without the marker everything is copied again under numbered names. A shipped sidecar is used
// when the image keeps its own name; here Alpha.png becomes Alpha-2.png and is detected afresh.
TEST_F(BundledInstallTest, AgainWithoutTheMarkerTakenNamesAreDetectedNotTakenFromTheSidecar) {
    ship();
    library.installBundledIfNeeded(shipped());
    QFile::remove(marker());
    library.installBundledIfNeeded(shipped());
    const QList<Bezel> bezels = library.list();
    ASSERT_EQ(bezels.size(), 4);
    // Looks bezels up by file name, so the checks do not depend on the list's order. When none
    // matches, it returns a blank record after adding the failure.
    const auto byFile = [&](const QString &file) {
        for (const Bezel &bezel : bezels)
            if (bezel.bezelFile == file)
                return bezel;
        ADD_FAILURE() << "no bezel " << file.toStdString();
        return Bezel();
    };
    const Bezel again = byFile(QStringLiteral("Alpha-2.png"));
    // The name comes from the numbered copy, unlike with add, which names a second copy after its
    // source.
    EXPECT_EQ(again.name, QStringLiteral("Alpha 2"));
    EXPECT_EQ(again.aperture, (Aperture{10, 10, 40, 80, 0, std::nullopt}));
    EXPECT_FALSE(again.model.has_value());
    EXPECT_EQ(byFile(QStringLiteral("bezel-Beta_Phone-2.png")).name, QStringLiteral("Beta Phone 2"));
}

// The marker is written even when there is nothing to install, so a later call copies nothing
// either.
TEST_F(BundledInstallTest, WithoutASourceOnlyTheMarkerIsWritten) {
    library.installBundledIfNeeded(std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(marker()));
    EXPECT_TRUE(storedFiles().isEmpty());
    library.installBundledIfNeeded(in(QStringLiteral("Nowhere")));
    EXPECT_TRUE(storedFiles().isEmpty());
}

// A shipped file that fails is dropped without an exception, and the marker is written all the
// same, so the file is not tried again at the next install.
TEST_F(BundledInstallTest, AShippedFileThatFailsDetectionIsNotKept) {
    writeFile(shipped() + QStringLiteral("/broken.png"), "not an image");
    library.installBundledIfNeeded(shipped());
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(marker()));
}

TEST_F(BundledInstallTest, AFolderThatCannotBeCreatedIsTheOneReportedError) {
    writeFile(root.path() + QStringLiteral("/file"), "in the way");
    // A regular file stands where a parent folder is needed, so creating the library's folders
    // fails whatever rights the test runs with.
    const BezelLibrary blocked(root.path() + QStringLiteral("/file/Pavilo"));
    try {
        blocked.installBundledIfNeeded(std::nullopt);
        ADD_FAILURE() << "the install succeeded below a regular file";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    // Listing also has to create the folders first, so it reports the same kind of error instead
    // of an empty list.
    EXPECT_THROW(blocked.list(), FileError);
}

// A pipe named like a bezel once made every export wait forever; a device could be read without end.
TEST_F(BezelLibraryTest, ListingAndLoadingPassOverWhatIsNotARegularFile) {
    const Bezel good = library.add(writePortraitPNG(in(QStringLiteral("Good.png"))));
    writePortraitPNG(in(QStringLiteral("Elsewhere.png")));
    // A link to a regular file is the counterpart to the special files below: it has to be listed
    // and loaded like the file it points at.
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Elsewhere.png")), stored(QStringLiteral("Linked.png"))));
    writeSidecar(QStringLiteral("Linked.json"),
                 bezelRecord(QStringLiteral("Linked.png"), QStringLiteral("Linked")));
    QList<Bezel> refused;
    for (const SpecialFile &special : specialFiles()) {
        const QString kind = QString::fromLatin1(special.kind).replace(u' ', u'-');
        // Each kind is planted in two places: here as a sidecar, and below as an image that an
        // ordinary sidecar names. A kind that cannot be made on this system is left out.
        if (!special.make(stored(kind + QStringLiteral(".json"))))
            continue;
        ASSERT_TRUE(special.make(stored(kind + QStringLiteral(".png"))));
        const Bezel record = bezelRecord(kind + QStringLiteral(".png"), kind);
        writeSidecar(kind + QStringLiteral("-image.json"), record);
        refused.append(record);
    }
    // Kinds can be skipped above, so this makes sure that enough of them were really planted for
    // the test to mean something.
    ASSERT_GE(refused.size(), 4);

    QStringList listed;
    for (const Bezel &bezel : library.list())
        listed.append(bezel.bezelFile);
    EXPECT_EQ(listed, (QStringList{good.bezelFile, QStringLiteral("Linked.png")}));
    EXPECT_EQ(library.loadImage(library.list().at(1)).size(), QSize(60, 100))
        << "a linked file counts as its target";
    // loadImage is called with records that list left out, because a caller may hold one from
    // elsewhere; it has to fail at once and not wait on a pipe.
    for (const Bezel &bezel : refused)
        EXPECT_EQ(caseOf<ImageFileError>([&] { library.loadImage(bezel); }),
                  ImageFileError::Case::cannotDecode)
            << bezel.bezelFile.toStdString();
}

// The same file is treated in two ways: an import finds it while walking and passes over it
// without a failure line, while add was asked for it by name and has to say why it refuses.
TEST_F(BezelLibraryTest, AddingAndImportingPassOverWhatIsNotARegularFile) {
    writePortraitPNG(in(QStringLiteral("Kit/iPhone 15 - Red - Portrait.png")));
    for (const SpecialFile &special : specialFiles())
        special.make(in(QStringLiteral("Kit/iPhone 15 - Blue - ") + QString::fromLatin1(special.kind) +
                        QStringLiteral(".png")));
    const BezelLibrary::ImportResult result = library.importFolder(in(QStringLiteral("Kit")));
    ASSERT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.added.first().color, QStringLiteral("Red"));
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join(u'\n').toStdString();

    const QString pipe = in(QStringLiteral("Kit/iPhone 15 - Blue - pipe.png"));
    try {
        library.add(pipe);
        ADD_FAILURE() << "a pipe was added";
    } catch (const FileError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("通常のファイルではないためコピーしません: ") + pipe);
    }
    // The image and sidecar of the red bezel are all that is stored, so the refused pipe left no
    // partial copy.
    EXPECT_EQ(storedFiles().size(), 2) << storedFiles().join(u' ').toStdString();
}

TEST_F(BezelLibraryTest, AnUpdateNeverReplacesASidecarThatIsNotARegularFile) {
    const Bezel bezel = library.add(writePortraitPNG(in(QStringLiteral("Frame.png"))));
    ASSERT_TRUE(QFile::remove(library.jsonURL(bezel)));
    // Opening a pipe for writing waits for a reader, and moving a finished file onto it would
    // replace it. The update has to throw instead and leave the pipe where it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(library.jsonURL(bezel)).constData(), 0600), 0);
    EXPECT_THROW(library.update(bezel), FileError);
    EXPECT_EQ(kindAt(library.jsonURL(bezel)), QStringLiteral("pipe"));
}

// An edited sidecar claiming 30000 × 30000 for a phone PNG made one export take 5.3 GB: a record's
// sizes set the canvas. Each file of the corpus disagrees with its 60 × 100 image in another way.
TEST_F(BezelLibraryTest, ARecordWhoseSizesDisagreeWithItsImageIsRefusedWhenTheImageLoads) {
    const QDir corpus(QStringLiteral(SHOTMOUNT_CORPUS_DIR "/sidecars"));
    const QStringList sidecars = corpus.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Guards against a corpus folder that is missing or nearly empty, with which the loops below
    // would check little or nothing.
    ASSERT_GE(sidecars.size(), 7);
    library.ensureDirectories();
    // A single image serves the whole corpus, so each record is listed and the refusals below come
    // from the sizes alone.
    writePortraitPNG(stored(QStringLiteral("bezel.png")));
    for (const QString &sidecar : sidecars)
        ASSERT_TRUE(QFile::copy(corpus.filePath(sidecar), stored(sidecar)));

    const QList<Bezel> listed = library.list();
    EXPECT_EQ(listed.size(), sidecars.size()) << "listing reads sidecars only, never an image";
    for (const Bezel &bezel : listed)
        EXPECT_EQ(caseOf<ImageFileError>([&] { library.loadImage(bezel); }),
                  ImageFileError::Case::cannotDecode)
            << bezel.imageWidth << " × " << bezel.imageHeight;
    // With just the two sizes corrected the same record loads, which shows that they were the
    // reason for the refusal.
    Bezel matching = listed.first();
    matching.imageWidth = 60;
    matching.imageHeight = 100;
    EXPECT_EQ(library.loadImage(matching).size(), QSize(60, 100));
}

TEST_F(BundledInstallTest, PassesOverShippedFilesThatAreNotRegularFiles) {
    writePortraitPNG(shipped() + QStringLiteral("/Alpha.png"));
    for (const SpecialFile &special : specialFiles()) {
        const QString kind = QString::fromLatin1(special.kind).replace(u' ', u'-');
        special.make(shipped() + QStringLiteral("/") + kind + QStringLiteral(".png"));
    }
    // A pipe in the place of the shipped sidecar counts as no sidecar, and reading it would wait
    // for a writer. The image beside it is still installed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(shipped() + QStringLiteral("/Alpha.json")).constData(), 0600), 0);
    library.installBundledIfNeeded(shipped());
    const QList<Bezel> bezels = library.list();
    // The special files end in .png but are neither copied nor allowed to stop the install, so
    // Alpha is the one bezel left.
    ASSERT_EQ(bezels.size(), 1);
    EXPECT_EQ(bezels.first().name, QStringLiteral("Alpha")) << "registered by detection, not from the pipe";
    EXPECT_TRUE(QFileInfo::exists(marker()));
}

} // namespace
