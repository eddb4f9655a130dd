// SPDX-License-Identifier: MIT
#include "sidecar_cache.h"

#include "error.h"
#include "library_fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
            // Written long ago: a rewrite now shows in the times whatever the clock's resolution.
            const struct timespec past[2] = {{1000, 0}, {1000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(names.last())).constData(), past, 0), 0);
        }
    }

    QString path(const QString &name) const { return folder + u'/' + name; }

    QList<std::optional<Bezel>> listed(std::chrono::nanoseconds settle = 0ns, const QString &in = {}) {
        return SidecarCache::records(
            folder, names,
            [&](const QString &sidecar) -> std::optional<Bezel> {
                ++reads;
                try {
                    return Bezel::load(sidecar);
                } catch (const Error &) {
                    return std::nullopt;
                }
            },
            in.isEmpty() ? cache : in, settle);
    }

    QList<std::optional<Bezel>> direct() const {
        QList<std::optional<Bezel>> bezels;
        for (const QString &name : names)
            bezels.append(Bezel::load(path(name)));
        return bezels;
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
    // Rewritten in place with the same length: only its times tell.
    Bezel edited = Bezel::load(path(names[0]));
    edited.name = QStringLiteral("iPhone 16");
    QFile file(path(names[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(edited.encoded());
    file.close();
    record(QStringLiteral("Watch")).write(path(QStringLiteral("Watch.json")));
    names.append(QStringLiteral("Watch.json"));
    QFile::remove(path(names[1]));
    names.removeAt(1);
    reads = 0;
    const QList<std::optional<Bezel>> bezels = listed();
    EXPECT_EQ(bezels, direct());
    EXPECT_EQ(bezels.first()->name, QStringLiteral("iPhone 16"));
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
        other, {QStringLiteral("iPhone 15.json")}, [](const QString &p) { return Bezel::load(p); }, cache,
        0ns);
    for (const QString &name : QDir(cache).entryList(QDir::Files))
        if (QDir(cache).filePath(name) != cacheFile)
            QFile::copy(QDir(cache).filePath(name), cacheFile + QStringLiteral(".foreign"));
    QFile::remove(cacheFile);
    QFile::rename(cacheFile + QStringLiteral(".foreign"), cacheFile);
    reads = 0;
    EXPECT_EQ(listed(), direct());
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
    const QList<std::optional<Bezel>> first = listed(0ns, blocked + QStringLiteral("/cache"));
    EXPECT_EQ(first.size(), 3);
    EXPECT_FALSE(first[2]);
    EXPECT_EQ(first[0], Bezel::load(path(names[0])));
    listed(0ns, blocked + QStringLiteral("/cache"));
    EXPECT_EQ(reads, 6);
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
