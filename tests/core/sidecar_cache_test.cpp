// SPDX-License-Identifier: MIT
#include "sidecar_cache.h"

#include "error.h"
#include "library_fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace LibraryFixtures;
using namespace std::chrono_literals;

namespace {

Bezel record(const QString &model, std::optional<CornerRadii> radii = std::nullopt) {
    return Bezel::make(model, model + QStringLiteral(".png"), {60, 100}, {10, 12.5, 40, 75.25, 7, radii},
                       BezelMeta{model, QStringLiteral("Black"), BezelOrientation::landscape, std::nullopt});
}

class SidecarCacheTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Bezels"));
    QString cache = dir.filePath(QStringLiteral("cache"));
    QStringList names;
    int reads = 0;

    void SetUp() override {
        QDir().mkpath(folder);
        const QList<Bezel> bezels{
            record(QStringLiteral("iPhone 15")), record(QStringLiteral("iPad Pro"), CornerRadii{1, 2, 3, 4}),
            Bezel::make(QStringLiteral("Bare"), QStringLiteral("Bare.png"), {8, 9}, {}, BezelMeta{})};
        for (const Bezel &bezel : bezels) {
            names.append(bezel.name + QStringLiteral(".json"));
            bezel.write(path(names.last()));
            writeFile(path(bezel.bezelFile), "the cache never looks inside");
            // Written long ago: a rewrite now shows in the times whatever the clock's resolution.
            setTimes(path(names.last()), 1000);
        }
        setTimes(folder, 1000);
    }

    QString path(const QString &name) const { return folder + u'/' + name; }

    // The first sidecar's bezel renamed "iPhone 16", written over in place with the same length: only
    // its times tell.
    void renameFirstInPlace() const {
        Bezel edited = Bezel::load(path(names[0]));
        edited.name = QStringLiteral("iPhone 16");
        QFile file(path(names[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(edited.encoded());
    }
    static bool hasIPhone16(const QList<Bezel> &bezels) {
        return std::ranges::any_of(bezels,
                                   [](const Bezel &b) { return b.name == QStringLiteral("iPhone 16"); });
    }

    // By name: the folder's order is the file system's.
    static QList<Bezel> byName(QList<Bezel> bezels) {
        std::ranges::sort(bezels, {}, &Bezel::name);
        return bezels;
    }

    QList<Bezel> listed(std::chrono::nanoseconds settle = 0ns, const QString &in = {}) {
        return byName(SidecarCache::records(
            folder,
            [&](const QString &sidecar) -> std::optional<Bezel> {
                ++reads;
                try {
                    return Bezel::load(sidecar);
                } catch (const Error &) {
                    return std::nullopt;
                }
            },
            in.isEmpty() ? cache : in, settle));
    }

    // The named sidecars' records whose images are there.
    QList<Bezel> direct() const {
        QList<Bezel> bezels;
        for (const QString &name : names) {
            const Bezel bezel = Bezel::load(path(name));
            if (QFileInfo(path(bezel.bezelFile)).isFile())
                bezels.append(bezel);
        }
        return byName(bezels);
    }

    // Lists once and gives the one file the cache keeps for the folder; empty when it keeps another
    // number of files.
    QString keptFile() {
        listed();
        const QStringList files = QDir(cache).entryList(QDir::Files);
        return files.size() == 1 ? QDir(cache).filePath(files.first()) : QString();
    }
};

TEST_F(SidecarCacheTest, UnchangedSidecarsAreNotReadAgain) {
    EXPECT_EQ(listed(), direct());
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(listed(), direct()) << "the kept records differ from the files";
    EXPECT_EQ(reads, 3);
}

TEST_F(SidecarCacheTest, ChangedAddedAndRemovedSidecarsAreFollowed) {
    listed();
    renameFirstInPlace();
    record(QStringLiteral("Watch")).write(path(QStringLiteral("Watch.json")));
    writeFile(path(QStringLiteral("Watch.png")), "");
    names.append(QStringLiteral("Watch.json"));
    QFile::remove(path(names[1]));
    names.removeAt(1);
    reads = 0;
    const QList<Bezel> bezels = listed();
    EXPECT_EQ(bezels, direct());
    EXPECT_EQ(bezels.size(), 3);
    EXPECT_TRUE(hasIPhone16(bezels));
    EXPECT_EQ(reads, 2) << "the edited and the new sidecar";
    reads = 0;
    EXPECT_EQ(listed(), direct());
    EXPECT_EQ(reads, 0);
}

TEST_F(SidecarCacheTest, DamagedMissingOrForeignCacheFilesAreIgnored) {
    const QString cacheFile = keptFile();
    ASSERT_FALSE(cacheFile.isEmpty()) << "one kept file";
    const QByteArray good = readFile(cacheFile);
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    const struct {
        const char *what;
        QByteArray contents;
    } cases[] = {
        {"truncated", good.chopped(5)},
        {"a byte changed", flipped},
        {"empty", QByteArray()},
        {"garbage", QByteArray(300, 'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(cacheFile, c.contents);
        reads = 0;
        EXPECT_EQ(listed(), direct());
        EXPECT_EQ(reads, 3);
    }
    // Another folder's records under this folder's name are not this folder's.
    const QString other = dir.filePath(QStringLiteral("Other"));
    QDir().mkpath(other);
    record(QStringLiteral("Foreign")).write(other + QStringLiteral("/iPhone 15.json"));
    SidecarCache::records(
        other, [](const QString &p) { return Bezel::load(p); }, cache, 0ns);
    for (const QString &name : QDir(cache).entryList(QDir::Files))
        if (QDir(cache).filePath(name) != cacheFile)
            QFile::copy(QDir(cache).filePath(name), cacheFile + QStringLiteral(".foreign"));
    QFile::remove(cacheFile);
    QFile::rename(cacheFile + QStringLiteral(".foreign"), cacheFile);
    reads = 0;
    EXPECT_EQ(listed(), direct());
    EXPECT_EQ(reads, 3);
}

// The folder stands for what it held only while it is unchanged: whatever comes, goes or is renamed
// there shows in the next listing, and no unchanged sidecar is read for it.
TEST_F(SidecarCacheTest, WhatComesGoesOrIsRenamedInTheFolderShowsInTheNextListing) {
    listed();
    const struct {
        const char *what;
        std::function<void()> change;
    } steps[] = {
        {"an image removed", [&] { QFile::remove(path(QStringLiteral("Bare.png"))); }},
        {"an image back", [&] { writeFile(path(QStringLiteral("Bare.png")), ""); }},
        {"an image renamed away",
         [&] { QFile::rename(path(QStringLiteral("iPad Pro.png")), path(QStringLiteral("Other.png"))); }},
        {"an image renamed in",
         [&] { QFile::rename(path(QStringLiteral("Other.png")), path(QStringLiteral("iPad Pro.png"))); }},
        {"an image replaced by a folder",
         [&] {
             QFile::remove(path(QStringLiteral("Bare.png")));
             QDir().mkdir(path(QStringLiteral("Bare.png")));
         }},
    };
    time_t seconds = 1000;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Times of their own, so that no two states of the folder share them whatever the clock's
        // resolution.
        setTimes(folder, ++seconds);
        reads = 0;
        EXPECT_EQ(listed(), direct());
        EXPECT_EQ(listed(), direct()) << "as kept";
        EXPECT_EQ(reads, 0);
    }
    EXPECT_EQ(listed().size(), 2);
}

// A sidecar written over in place leaves its folder's times as they were: its own tell.
TEST_F(SidecarCacheTest, ASidecarRewrittenInPlaceIsReadAgainInAnUnchangedFolder) {
    listed();
    renameFirstInPlace();
    reads = 0;
    const QList<Bezel> bezels = listed();
    EXPECT_EQ(bezels, direct());
    EXPECT_TRUE(hasIPhone16(bezels));
    EXPECT_EQ(reads, 1);
}

// What a link names can change while the folder stays as it was.
TEST_F(SidecarCacheTest, AnImageThatIsALinkIsLookedForEveryTime) {
    const QString target = writeFile(dir.filePath(QStringLiteral("Elsewhere.png")), "");
    QFile::remove(path(QStringLiteral("Bare.png")));
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("Bare.png"))));
    setTimes(folder, 1001);
    EXPECT_EQ(listed().size(), 3);
    EXPECT_EQ(listed().size(), 3);
    QFile::remove(target);
    EXPECT_EQ(listed(), direct());
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(reads, 3);
}

TEST_F(SidecarCacheTest, RecentlyChangedSidecarsAreReadEveryTime) {
    listed(1h);
    listed(1h);
    EXPECT_EQ(reads, 6) << "a sidecar changed within the settling time was kept";
}

TEST_F(SidecarCacheTest, DamagedSidecarsAndAnUnusableCacheFolderOnlyCostReading) {
    writeFile(path(names[2]), "{ not json");
    const QString blocked = writeFile(dir.filePath(QStringLiteral("blocked")), "a file, not a folder");
    const QList<Bezel> first = listed(0ns, blocked + QStringLiteral("/cache"));
    names.removeAt(2);
    EXPECT_EQ(first, direct());
    listed(0ns, blocked + QStringLiteral("/cache"));
    EXPECT_EQ(reads, 6);
    // With a cache, only the damaged one is read again.
    reads = 0;
    listed();
    EXPECT_EQ(listed(), direct());
    EXPECT_EQ(reads, 3 + 1);
}

TEST_F(SidecarCacheTest, AKeptFileThatIsNotARegularFileIsPassedOverAndLeftAsItWas) {
    const QString kept = keptFile();
    ASSERT_FALSE(kept.isEmpty()) << "one kept file";
    for (const SpecialFile &special : specialFiles()) {
        SCOPED_TRACE(special.kind);
        QFile::remove(kept);
        QDir().rmdir(kept);
        if (!special.make(kept))
            continue; // a device node needs root
        const QString kind = kindAt(kept);
        EXPECT_EQ(listed(), direct());
        EXPECT_EQ(kindAt(kept), kind) << "replaced";
    }
}

} // namespace
