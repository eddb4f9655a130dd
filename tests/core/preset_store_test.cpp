// SPDX-License-Identifier: MIT
#include "error.h"
#include "library_fixtures.h"
#include "preset_store.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Drives the preset store against a real temporary folder and checks both what it returns and the
// bytes it leaves on disk. A test saves through upsert or remove, or plants raw text with
// writeFile, then reads back through load or fileBytes. Each save reads the current file, changes
// the list and writes the whole file again, so the tests chain calls through the file. Content
// that cannot be read completely is moved aside before the new file is written, and a failed save
// must change nothing.
const ComposeSettings white{BackgroundStyle::solid({1, 1, 1, 1})};
const ComposeSettings clear{BackgroundStyle::transparent()};
const ComposeSettings sunset{BackgroundStyle::gradient({1, 0.5, 0, 1}, {0.2, 0, 0.4, 1}, -30)};

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary
// directory. Members initialise in declaration order: store needs folder, which needs temp. Only
// the temporary root exists at the start; the Pavilo folder does not, which the tests of reading
// and first saving rely on.
class PresetStoreTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString folder = temp.path() + QStringLiteral("/Pavilo");
    PresetStore store{folder};

    // Reads the raw bytes past the store, so that formatting can be compared. It uses EXPECT
    // because ASSERT does not compile in a function that returns a value; if opening fails, the
    // test is marked as failed and goes on.
    QByteArray fileBytes() const {
        QFile file(store.fileURL);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no presets file at " << store.fileURL.toStdString();
        return file.readAll();
    }

    // Plants file content the store itself would not write. It creates the folder first, since no
    // save may have run yet. WriteOnly truncates, so earlier content is gone, and the QFile
    // destructor flushes and closes before the store reads. A failing ASSERT leaves only this
    // helper, not the calling test.
    void writeFile(const QByteArray &bytes) const {
        QDir().mkpath(folder);
        QFile file(store.fileURL);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QJsonArray fileArray() const { return QJsonDocument::fromJson(fileBytes()).array(); }
};

TEST_F(PresetStoreTest, FileLiesInTheGivenFolder) {
    EXPECT_EQ(store.fileURL, folder + QStringLiteral("/presets.json"));
}

TEST_F(PresetStoreTest, MissingFileReadsAsNoPresets) {
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_FALSE(QFile::exists(folder)) << "reading must not create the folder";
}

TEST_F(PresetStoreTest, FirstSaveCreatesTheFolderAndAOneElementFile) {
    // Three folder levels are absent here, so the save has to create the whole path, not just the
    // last part.
    const PresetStore nested(temp.path() + QStringLiteral("/a/b/c"));
    const Preset preset{QStringLiteral("ストア用"), QStringLiteral("iPhone 15 Pro - Black.png"), sunset};
    EXPECT_EQ(nested.upsert(preset).presets, QList<Preset>{preset});
    EXPECT_EQ(nested.load(), QList<Preset>{preset});
}

TEST_F(PresetStoreTest, WritesSortedPrettyJson) {
    store.upsert({QStringLiteral("白"), QStringLiteral("Mac.png"), white});
    store.upsert({QStringLiteral("透明"), std::nullopt, clear});
    // The comparison is byte for byte: keys in alphabetical order at every depth, two-space
    // indents, a space on both sides of the colon, an empty object kept on one line, names as
    // plain UTF-8 and no newline at the end. A change to any of these fails here even if the JSON
    // means the same.
    EXPECT_EQ(fileBytes(), QByteArray(R"([
  {
    "bezelFile" : "Mac.png",
    "name" : "白",
    "settings" : {
      "background" : {
        "solid" : {
          "_0" : {
            "a" : 1,
            "b" : 1,
            "g" : 1,
            "r" : 1
          }
        }
      }
    }
  },
  {
    "name" : "透明",
    "settings" : {
      "background" : {
        "transparent" : {}
      }
    }
  }
])"));
}

TEST_F(PresetStoreTest, PresetWithoutBezelHasNoBezelFileKey) {
    store.upsert({QStringLiteral("A"), std::nullopt, clear});
    const QJsonObject written = fileArray().at(0).toObject();
    EXPECT_FALSE(written.contains(QStringLiteral("bezelFile")));
    // Reading must turn the absent key back into nullopt, so that a preset without a bezel
    // survives the round trip.
    EXPECT_EQ(store.load().at(0).bezelFile, std::nullopt);
}

TEST_F(PresetStoreTest, UpsertUnderAnExistingNameReplacesInPlace) {
    store.upsert({QStringLiteral("A"), QStringLiteral("a.png"), white});
    store.upsert({QStringLiteral("B"), QStringLiteral("b.png"), white});
    store.upsert({QStringLiteral("C"), std::nullopt, white});
    // The replacement has no bezel while the stored B has b.png. The expected list therefore shows
    // that the entry is replaced whole, not merged, and that it stays second of three instead of
    // moving to the end.
    const Preset replaced{QStringLiteral("B"), std::nullopt, sunset};
    const QList<Preset> returned = store.upsert(replaced).presets;
    const QList<Preset> expected{
        {QStringLiteral("A"), QStringLiteral("a.png"), white},
        replaced,
        {QStringLiteral("C"), std::nullopt, white},
    };
    EXPECT_EQ(returned, expected);
    EXPECT_EQ(store.load(), expected);
}

TEST_F(PresetStoreTest, NamesDifferingInCaseAreTwoPresets) {
    store.upsert({QStringLiteral("Dark"), std::nullopt, white});
    EXPECT_EQ(store.upsert({QStringLiteral("dark"), std::nullopt, clear}).presets.size(), 2);
    // DARK matches neither Dark nor dark, so removal compares case too and both presets stay.
    EXPECT_EQ(store.remove(QStringLiteral("DARK")).presets.size(), 2);
}

TEST_F(PresetStoreTest, CanonicallyEquivalentNamesAreOnePreset) {
    // The first name holds é as one code point, the second as e followed by a combining accent.
    // QString's == sees them as different, so the store has to compare names by canonical
    // equivalence. The last removal uses the composed form again, although the decomposed one was
    // saved last.
    store.upsert({QStringLiteral("Caf\u00e9"), std::nullopt, white});
    const QList<Preset> presets = store.upsert({QStringLiteral("Cafe\u0301"), std::nullopt, clear}).presets;
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets.at(0).settings, clear);
    EXPECT_TRUE(store.remove(QStringLiteral("Caf\u00e9")).presets.isEmpty());
}

TEST_F(PresetStoreTest, RemoveDropsEveryPresetOfThatName) {
    // The duplicate name has to be planted by hand, because upsert replaces an entry of the same
    // name. Y also shows that an explicit null for bezelFile reads like an absent key.
    writeFile(R"([
        {"name": "X", "settings": {"background": {"transparent": {}}}},
        {"name": "Y", "bezelFile": null, "settings": {"background": {"transparent": {}}}},
        {"name": "X", "bezelFile": "x.png", "settings": {"background": {"transparent": {}}}}
    ])");
    ASSERT_EQ(store.load().size(), 3);
    EXPECT_EQ(store.remove(QStringLiteral("X")).presets,
              (QList<Preset>{{QStringLiteral("Y"), std::nullopt, clear}}));
    EXPECT_EQ(store.load().size(), 1);
}

TEST_F(PresetStoreTest, RemovingTheLastPresetLeavesAnEmptyArray) {
    store.upsert({QStringLiteral("A"), std::nullopt, white});
    EXPECT_TRUE(store.remove(QStringLiteral("A")).presets.isEmpty());
    // An empty list is written as exactly two characters, without the line breaks of the pretty
    // form.
    EXPECT_EQ(fileBytes(), QByteArray("[]"));
}

TEST_F(PresetStoreTest, RemovingAnAbsentNameStillRewritesTheFile) {
    // Unreadable text counts as an empty list, so there is nothing to remove, yet the save still
    // runs and leaves a valid file.
    writeFile("not json");
    EXPECT_TRUE(store.remove(QStringLiteral("A")).presets.isEmpty());
    EXPECT_EQ(fileBytes(), QByteArray("[]"));
}

TEST_F(PresetStoreTest, UnknownKeysAreIgnored) {
    // Extra keys are placed at two depths, in the entry and in its settings; neither may cost the
    // entry.
    writeFile(R"([{"name": "A", "colour": "red", "settings": {"background": {"transparent": {}}, "x": 1}}])");
    EXPECT_EQ(store.load(), (QList<Preset>{{QStringLiteral("A"), std::nullopt, clear}}));
}

TEST_F(PresetStoreTest, DamagedFileKeepsTheEntriesThatReadAndIsKeptAsideByTheNextSave) {
    const Preset good{QStringLiteral("good"), std::nullopt, clear};
    // Each row pairs file content with the presets that must still be read from it. A wrong
    // top-level type or a syntax error yields none, whereas a bad entry costs only itself,
    // wherever it stands. A bezelFile of the wrong type drops its entry, unlike null. Even an
    // empty file counts as damaged.
    const struct {
        const char *content;
        QList<Preset> readable;
    } damaged[] = {
        {"", {}},
        {"not json", {}},
        {"[", {}},
        {R"({"name": "A", "settings": {"background": {"transparent": {}}}})", {}},
        {"[1]", {}},
        {R"([{"name": "A"}])", {}},
        {R"([{"settings": {"background": {"transparent": {}}}}])", {}},
        {R"([{"name": 7, "settings": {"background": {"transparent": {}}}}])", {}},
        {R"([{"name": "A", "bezelFile": 3, "settings": {"background": {"transparent": {}}}}])", {}},
        {R"([{"name": "A", "settings": {"background": {}}}])", {}},
        {R"([{"name": "good", "settings": {"background": {"transparent": {}}}}, {"name": "bad"}])", {good}},
        {R"([{"name": "bad"}, {"name": "good", "settings": {"background": {"transparent": {}}}}, 2])",
         {good}},
    };
    const QString kept = folder + QStringLiteral("/presets-unreadable.json");
    for (const auto &c : damaged) {
        writeFile(c.content);
        EXPECT_EQ(store.load(), c.readable) << c.content;
        const Preset fresh{QStringLiteral("new"), std::nullopt, white};
        // The new preset is appended to the entries that could be read, and the result names the
        // file that holds the old content.
        EXPECT_EQ(store.upsert(fresh), (PresetStore::Saved{c.readable + QList<Preset>{fresh}, kept}))
            << c.content;
        EXPECT_EQ(store.load(), c.readable + QList<Preset>{fresh}) << c.content;
        EXPECT_EQ(LibraryFixtures::readFile(kept), QByteArray(c.content)) << "the damaged file was not kept";
        // Frees the name for the next row. If the kept file stayed, the next save would have to
        // choose a numbered name and the comparison with kept would fail.
        ASSERT_TRUE(QFile::remove(kept));
    }
}

TEST_F(PresetStoreTest, AKeptFileIsNeverReplacedAndARemovalKeepsTheDamagedFileToo) {
    writeFile("[1]");
    store.upsert({QStringLiteral("A"), std::nullopt, white});
    // The first kept file is still there when the second damage occurs, so the next one gets the
    // suffix -2; the plain name counts as the first.
    writeFile("[2]");
    EXPECT_EQ(store.remove(QStringLiteral("A")).keptAside,
              folder + QStringLiteral("/presets-unreadable-2.json"));
    EXPECT_EQ(LibraryFixtures::readFile(folder + QStringLiteral("/presets-unreadable.json")),
              QByteArray("[1]"));
    EXPECT_EQ(LibraryFixtures::readFile(folder + QStringLiteral("/presets-unreadable-2.json")),
              QByteArray("[2]"));
    // A file that reads completely is simply replaced.
    EXPECT_EQ(store.upsert({QStringLiteral("B"), std::nullopt, white}).keptAside, std::nullopt);
    // The three files are presets.json and the two kept ones, so the last save added none.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST_F(PresetStoreTest, UnencodableSettingsLeaveTheOldFileUntouched) {
    store.upsert({QStringLiteral("A"), std::nullopt, white});
    const QByteArray before = fileBytes();
    // NaN has no JSON form, so encoding fails. That has to happen before the old file is touched.
    const ComposeSettings broken{
        BackgroundStyle::gradient({1, 1, 1, 1}, {0, 0, 0, 1}, std::numeric_limits<double>::quiet_NaN())};
    EXPECT_THROW(store.upsert({QStringLiteral("B"), std::nullopt, broken}), JsonError);
    EXPECT_EQ(fileBytes(), before);
    // Hidden files are listed too, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("presets.json")})
        << "a failed save must leave no temporary file behind";
}

TEST_F(PresetStoreTest, FolderThatCannotBeCreatedThrowsTheSystemMessage) {
    QFile blocker(temp.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be created whatever the user's rights, so this also fails
    // for root, where permission bits would not stop the write.
    const PresetStore blocked(blocker.fileName() + QStringLiteral("/inside"));
    try {
        blocked.upsert({QStringLiteral("A"), std::nullopt, white});
        FAIL() << "saving below a plain file succeeded";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    // Reading from the impossible folder gives an empty list and does not throw, unlike saving.
    EXPECT_TRUE(blocked.load().isEmpty());
}

TEST_F(PresetStoreTest, UnwritableFileThrowsAndKeepsItsPlace) {
    // A folder where the file should be cannot be replaced by the atomic write.
    ASSERT_TRUE(QDir().mkpath(store.fileURL));
    try {
        store.upsert({QStringLiteral("A"), std::nullopt, white});
        FAIL() << "saving over a folder succeeded";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(store.fileURL).isDir());
}

TEST_F(PresetStoreTest, APresetsFileThatIsNotARegularFileReadsEmptyAndIsNeverReplaced) {
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const LibraryFixtures::SpecialFile &special : LibraryFixtures::specialFiles()) {
        if (!special.make(store.fileURL))
            continue; // a device node needs root
        // Taken before the save, so that the check after it can tell whether the entry at that
        // path was replaced by another kind.
        const QString kind = LibraryFixtures::kindAt(store.fileURL);
        EXPECT_TRUE(store.load().isEmpty()) << special.kind;
        try {
            store.upsert({QStringLiteral("A"), std::nullopt, white});
            // ADD_FAILURE does not return, so the cleanup below still runs and the remaining kinds
            // are tried.
            ADD_FAILURE() << special.kind << " was replaced";
        } catch (const FileError &error) {
            EXPECT_EQ(error.description(),
                      QStringLiteral("通常のファイルではないため置き換えません: ") + store.fileURL);
        }
        EXPECT_EQ(LibraryFixtures::kindAt(store.fileURL), kind) << special.kind;
        // The entry may be a directory or something else, hence two ways to delete it. The path
        // must be free before the next kind can be made there.
        EXPECT_TRUE(QDir().rmdir(store.fileURL) || QFile::remove(store.fileURL));
    }
    // Such an entry reads as empty but is not treated as a damaged file: saving refuses instead of
    // moving it aside.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/presets-unreadable.json")));
}

} // namespace
