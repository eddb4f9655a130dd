// SPDX-License-Identifier: MIT
#include "decoded_image_cache.h"

#include "fixtures.h"
#include "image_file.h"
#include "imaging_fixtures.h"
#include "library_fixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks a cache that keeps decoded pictures as files, by comparing what load returns with a fresh
// decode passed through readyToDraw. The tests write pictures into a temporary folder, load them
// through a cache folder below it, and look at the entry files that this leaves. Since a hit and a
// new decode give equal pixels, use of an entry is told from its modification time: a test sets it
// far back and sees whether a load renews it. Other tests damage, replace or block entries and
// sources, or set a size limit and watch which entries remain.
class DecodedImageCacheTest : public ::testing::Test {
protected:
    // Declared before folder, whose initialiser uses it. GoogleTest makes a new fixture object for
    // every test, so no test sees the entries of another.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("cache/decoded"));

    QString png(const QString &name, const QImage &image) {
        return Fixtures::save(image, dir.filePath(name));
    }

    // Hidden files are included so that a leftover with a leading dot would be counted too. A
    // folder that does not exist gives an empty list.
    QStringList entries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
    // Uses EXPECT because the ASSERT macros need a function returning void. With no entry it
    // returns an empty string instead of reading the first element of an empty list.
    QString onlyEntry() const {
        const QStringList names = entries();
        EXPECT_EQ(names.size(), 1);
        return names.isEmpty() ? QString() : QDir(folder).filePath(names.first());
    }

    // Marks the entry as long unused; a load that maps it marks it used again.
    static void age(const QString &entry) { LibraryFixtures::setTimes(entry, 1000); }
    // Strictly later than the 1000 seconds that age() sets, so an entry just aged counts as unused
    // until a load touches it.
    static bool wasUsed(const QString &entry) {
        return QFileInfo(entry).lastModified().toSecsSinceEpoch() > 1000;
    }
};

// Format, colour space and colour table are compared on their own so that a failure names the part
// that differs. The pixels are compared as a yes or no, without printing the images.
void expectSameImage(const QImage &actual, const QImage &expected) {
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
    EXPECT_EQ(actual.colorTable(), expected.colorTable());
    EXPECT_TRUE(actual == expected) << "other pixels";
}

// The picture most tests use: it has straight alpha and an sRGB tag, so it goes through the
// premultiplying step and is also of a kind that the cache keeps.
QImage srgbPhoto(QSize size = QSize(90, 70)) {
    QImage image = ImagingFixtures::photoLike(size, 5, true);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

TEST_F(DecodedImageCacheTest, SecondLoadMapsWhatTheFirstDecoded) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
    expectSameImage(DecodedImageCache::load(path, folder), decoded);
    const QString entry = onlyEntry();
    // Without this the entry would carry the time of the first load, and wasUsed() would be true
    // whether or not the second load touched it.
    age(entry);
    expectSameImage(DecodedImageCache::load(path, folder), decoded);
    EXPECT_TRUE(wasUsed(entry)) << "the second load did not use the entry";
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(DecodedImageCacheTest, KeepsEveryKindOfDecodedImageExactly) {
    QImage palette(40, 30, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgba(0, 255, 0, 128)});
    // The sum modulo 3 brings in all three indexes, including the half-transparent green one.
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, uint((x + y) % 3));
    const struct {
        const char *what;
        QImage image;
    } cases[] = {
        {"RGBA in sRGB", srgbPhoto()},
        {"opaque, untagged", ImagingFixtures::photoLike(QSize(33, 17), 2)},
        {"grey",
         Fixtures::filled(QSize(20, 10), QColor(90, 90, 90)).convertToFormat(QImage::Format_Grayscale8)},
        {"palette", palette},
        {"one pixel", Fixtures::filled(QSize(1, 1), QColor(1, 2, 3, 4))},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A separate file name per case gives each its own entry, which is why the number of
        // entries at the end equals n.
        const QString path = png(QStringLiteral("kind%1.png").arg(n++), c.image);
        const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
        // This load only fills the cache; the next one is compared, so that the picture checked
        // has been through an entry.
        DecodedImageCache::load(path, folder);
        expectSameImage(DecodedImageCache::load(path, folder), decoded);
    }
    EXPECT_EQ(entries().size(), n);
}

// Straight alpha is premultiplied once, in sRGB, and the painter draws the same pixels from it,
// unscaled, enlarged or reduced by a fraction; other pictures stay as they were decoded.
TEST_F(DecodedImageCacheTest, PicturesReadyToDrawPaintThePixelsOfTheDecodedOnes) {
    QImage p3 = srgbPhoto();
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const struct {
        const char *what;
        QImage decoded;
        QImage::Format ready;
    } cases[] = {
        {"straight alpha in sRGB", srgbPhoto(QSize(91, 67)), QImage::Format_ARGB32_Premultiplied},
        {"straight alpha, untagged", ImagingFixtures::photoLike(QSize(91, 67), 6, true),
         QImage::Format_ARGB32_Premultiplied},
        {"straight alpha in Display P3", p3, QImage::Format_ARGB32},
        {"opaque", ImagingFixtures::photoLike(QSize(91, 67), 2), QImage::Format_RGB32},
    };
    // Draws onto an opaque, coloured canvas, so that a difference in how alpha is applied shows up
    // in the pixels. The canvas is large enough for the enlarged case: 91 x 1.043 + 3.3 is about
    // 98 of 170 columns.
    const auto painted = [](const QImage &picture, const QTransform &transform) {
        QImage canvas(170, 130, QImage::Format_RGB32);
        canvas.fill(QColor(30, 140, 200));
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        painter.drawImage(QRectF(0, 0, picture.width(), picture.height()), picture);
        return canvas;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage ready = DecodedImageCache::readyToDraw(c.decoded);
        EXPECT_EQ(ready.format(), c.ready);
        EXPECT_EQ(ready.colorSpace(), c.decoded.colorSpace());
        // scale() on a QTransform acts before the translation already in it, so the pictures start
        // exactly at the fractional offsets, such as (3.3, 1.7), and their edges fall between
        // pixels.
        for (const QTransform &transform :
             {QTransform(), QTransform::fromTranslate(3.3, 1.7).scale(1.043, 1.21),
              QTransform::fromTranslate(10, 4.5).scale(0.61, 0.8)})
            EXPECT_EQ(painted(ready, transform), painted(c.decoded, transform));
    }
}

// Only colour spaces that come back exactly are kept; the others are decoded every time.
TEST_F(DecodedImageCacheTest, OtherColourSpacesAreNotKept) {
    QImage p3 = srgbPhoto();
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString path = png(QStringLiteral("p3.png"), p3);
    const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
    expectSameImage(DecodedImageCache::load(path, folder), decoded);
    // The second load has to decode again, since the first left no entry, and must still give the
    // same picture.
    expectSameImage(DecodedImageCache::load(path, folder), decoded);
    EXPECT_TRUE(entries().isEmpty());
}

// Whatever lies in the cache folder, a load gives the file's own pixels and leaves a good entry.
TEST_F(DecodedImageCacheTest, DamagedAndForeignEntriesAreNeverTrusted) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    const QString other = png(QStringLiteral("Other.png"), Fixtures::filled(QSize(90, 70), Qt::blue));
    const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
    // Makes a well-formed entry for another file of the same size, 90 x 70, and then removes it,
    // so that onlyEntry() below finds just the entry for Frame.png.
    DecodedImageCache::load(other, folder);
    const QByteArray foreign = ImagingFixtures::readAll(onlyEntry());
    QFile::remove(onlyEntry());
    DecodedImageCache::load(path, folder);
    const QString entry = onlyEntry();
    const QByteArray good = ImagingFixtures::readAll(entry);
    // Returns a copy of the good entry with a single bit changed at the given offset, the smallest
    // damage an entry can have.
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x10);
        return bytes;
    };
    const struct {
        const char *what;
        QByteArray contents;
    } cases[] = {
        {"truncated by a byte", good.chopped(1)},
        {"only the header", good.left(120)},
        {"longer than written", good + QByteArray(64, '\0')},
        {"empty", QByteArray()},
        {"other magic", flipped(0)},
        {"a size in the header changed", flipped(8 + 4 + 4 + 1)},
        {"a header byte changed", flipped(100)},
        {"the path changed", flipped(125)},
        {"random bytes", QByteArray(good.size(), '\x5a')},
        {"another file's entry", foreign},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(entry);
        // Overwrites the entry under its own name, so the load finds a file exactly where it looks
        // for one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        expectSameImage(DecodedImageCache::load(path, folder), decoded);
        // Being equal byte for byte also requires that writing an entry twice for an unchanged
        // file gives the same bytes. A damaged entry thus costs one decode and is then usable
        // again.
        EXPECT_TRUE(ImagingFixtures::readAll(entry) == good) << "the entry was not written anew";
    }
}

TEST_F(DecodedImageCacheTest, ChangedFileIsDecodedAgain) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    // Fills the cache with the first picture. The cases then run in order on the same path, and
    // their replacements have the same 90 x 70 size, so the dimensions cannot give the change
    // away.
    DecodedImageCache::load(path, folder);
    const struct {
        const char *what;
        std::function<void()> change;
        QColor colour;
    } cases[] = {
        {"rewritten in place",
         [&] {
             QFile file(path);
             // ASSERT inside the lambda returns from the lambda only; the loop goes on and its
             // colour checks then fail as well.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const QByteArray red = ImagingFixtures::readAll(Fixtures::save(
                 Fixtures::filled(QSize(90, 70), Qt::red), dir.filePath(QStringLiteral("red.png"))));
             // Emptying and refilling the open file keeps it the same file on disk, unlike the
             // next case, where another file takes over the name. Closing it at the end of the
             // lambda flushes the bytes before the load.
             file.resize(0);
             file.write(red);
         },
         Qt::red},
        {"replaced by another file",
         [&] {
             Fixtures::save(Fixtures::filled(QSize(90, 70), Qt::green),
                            dir.filePath(QStringLiteral("green.png")));
             // The POSIX call replaces an existing target in one step, whereas QFile::rename
             // refuses to overwrite one.
             ASSERT_EQ(::rename(QFile::encodeName(dir.filePath(QStringLiteral("green.png"))).constData(),
                                QFile::encodeName(path).constData()),
                       0);
         },
         Qt::green},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The first load must notice the change; the second must get the new colour as well, so
        // the old entry may not come back.
        EXPECT_EQ(DecodedImageCache::load(path, folder).pixelColor(5, 5), c.colour);
        EXPECT_EQ(DecodedImageCache::load(path, folder).pixelColor(5, 5), c.colour);
    }
}

TEST_F(DecodedImageCacheTest, AnEntryThatIsNotARegularFileIsPassedOverAndLeftAsItWas) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
    DecodedImageCache::load(path, folder);
    const QString entry = onlyEntry();
    for (const LibraryFixtures::SpecialFile &special : LibraryFixtures::specialFiles()) {
        SCOPED_TRACE(special.kind);
        // What the previous round left may be a file or a directory. remove() deals with the one
        // and rmdir() with the other, and the call that does not apply simply fails; the assertion
        // then makes sure the name is free.
        QFile::remove(entry);
        QDir().rmdir(entry);
        ASSERT_EQ(LibraryFixtures::kindAt(entry), QStringLiteral("missing"));
        if (!special.make(entry))
            continue; // a device node needs root
        const QString kind = LibraryFixtures::kindAt(entry);
        expectSameImage(DecodedImageCache::load(path, folder), decoded);
        // The picture still has to be right, but the load may neither write through the special
        // file nor put a regular entry in its place.
        EXPECT_EQ(LibraryFixtures::kindAt(entry), kind) << "replaced";
    }
}

TEST_F(DecodedImageCacheTest, MissingFileFailsEvenWithAnEntry) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    DecodedImageCache::load(path, folder);
    QFile::remove(path);
    // The entry is intact at this point, so the load has to consult the source file before it
    // answers from the cache.
    EXPECT_THROW(DecodedImageCache::load(path, folder), ImageFileError);
    EXPECT_THROW(DecodedImageCache::load(dir.filePath(QStringLiteral("never.png")), folder), ImageFileError);
}

TEST_F(DecodedImageCacheTest, WithoutAUsableFolderImagesAreStillDecoded) {
    const QString path = png(QStringLiteral("Frame.png"), srgbPhoto());
    const QImage decoded = DecodedImageCache::readyToDraw(ImageFile::load(path));
    // A file where the folder should be: nothing can be created below it.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    expectSameImage(DecodedImageCache::load(path, blocked + QStringLiteral("/decoded")), decoded);
    // Loaded twice, since neither a failed write nor the failed lookup that follows may keep the
    // picture from being decoded.
    expectSameImage(DecodedImageCache::load(path, blocked + QStringLiteral("/decoded")), decoded);
    // A folder that does not exist yet is made.
    expectSameImage(DecodedImageCache::load(path, folder), decoded);
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(DecodedImageCacheTest, StaysWithinItsLimitDroppingTheLeastRecentlyUsed) {
    QStringList paths;
    // Pictures of equal size with names of equal length, so that one measured entry can stand for
    // the others and the limit can be given in entries.
    for (int i = 0; i < 5; ++i)
        paths.append(
            png(QStringLiteral("f%1.png").arg(i), Fixtures::filled(QSize(100, 100), QColor(i * 40, 0, 0))));
    DecodedImageCache::load(paths[0], folder);
    const qint64 entryBytes = QFileInfo(onlyEntry()).size();
    const qint64 limit = 3 * entryBytes;
    // With the second and third pictures added, the folder holds three entries and is exactly at
    // its limit.
    for (const QString &path : paths.mid(1, 2))
        DecodedImageCache::load(path, folder, limit);
    // Puts the three on the same old time, so that only the loads below decide the order of use.
    for (const QString &name : entries())
        age(QDir(folder).filePath(name));
    DecodedImageCache::load(paths[0], folder, limit); // the first is used again
    // Loading the first picture has renewed its entry, so this one must push out the second or the
    // third, and the next load the other of the two. The first, fourth and fifth remain.
    DecodedImageCache::load(paths[3], folder, limit);
    DecodedImageCache::load(paths[4], folder, limit);
    qint64 total = 0;
    for (const QString &name : entries())
        total += QFileInfo(QDir(folder).filePath(name)).size();
    EXPECT_LE(total, limit);
    EXPECT_EQ(entries().size(), 3);
    for (const int kept : {0, 3, 4}) {
        SCOPED_TRACE(kept);
        const QStringList before = entries();
        // If the entry had been dropped, this load would write it anew and push another out, so
        // the list of names would change.
        DecodedImageCache::load(paths[kept], folder, limit);
        EXPECT_EQ(entries(), before) << "its entry was dropped";
    }
    // An image larger than the whole limit is never kept.
    const QString large = png(QStringLiteral("large.png"), Fixtures::filled(QSize(400, 400), Qt::gray));
    // 400 x 400 has sixteen times the pixels of the others, against a limit of three entries.
    // Loading it must not push out the entries that are there either.
    DecodedImageCache::load(large, folder, limit);
    EXPECT_EQ(entries().size(), 3);
}

// The expected path is built from XDG_CACHE_HOME, so the test needs that variable set in its
// environment.
TEST(DecodedImageCache, LivesInTheUsersCacheFolder) {
    EXPECT_EQ(DecodedImageCache::defaultFolder(),
              qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/shotmount/decoded"));
}

} // namespace
