// SPDX-License-Identifier: MIT
// Hostile and damaged images kept as files: every one must be refused, from a file and from
// bytes, and yield no thumbnail.
#include "image_file.h"

#include "imaging_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The file name must match a name in the corpus folder letter for letter; the fault text is only
// printed when a check fails, so rewording it changes no result.
struct Entry {
    const char *file;
    const char *fault;
};

// The order of rows is free, since the names are sorted before they are compared with the folder.
// A file added to the folder needs a row here, or the last test fails.
const Entry corpus[] = {
    {"png-text-chunk-declares-2-gb.png", "54 bytes whose tEXt chunk claims 2,000,000,000 bytes"},
    {"png-ztxt-inflates-past-16-mib.png", "three zTXt chunks of 8 KB, each inflating to 7.9 MB"},
    {"png-iccp-inflates-past-16-mib.png", "an iCCP profile of 17 KB inflating to 17 MiB"},
    {"png-image-data-checksum-wrong.png", "one bit of an IDAT CRC flipped"},
    {"png-cut-in-image-data.png", "a PNG cut in the middle of its image data"},
    {"png-stated-size-overflows-64-bits.png", "2^31 - 1 square, whose byte count at 4 a pixel overflows"},
    {"mng-without-stated-size-decodes-524288-by-252.mng", "96 bytes found by fuzzing, decoded to 528 MB"},
    {"jpeg-384-scans-of-single-bit-planes.jpg", "8 x 8 grey, valid, every coefficient sent one bit a scan"},
    {"jpeg-one-scan-repeated-1000-times.jpg", "8 x 8 grey whose last scan is repeated 1000 times"},
    {"jpeg-cut-in-half.jpg", "64 x 64 baseline cut in the middle of its scan"},
    {"jpeg-cut-in-half-end-marker-added.jpg", "the same with an end-of-image marker after the cut"},
    {"jpeg-marker-inside-scan-data.jpg", "64 x 64 baseline with a table marker written over its scan data"},
};

QString corpusPath(const char *file) {
    return QDir(QStringLiteral(SHOTMOUNT_CORPUS_DIR "/images")).filePath(QString::fromLatin1(file));
}

// False covers two outcomes: load returned normally, or it threw an ImageFileError of another
// case. An exception of any other type passes through and fails the test by itself.
bool refused(const std::function<void()> &load) {
    try {
        load();
    } catch (const ImageFileError &error) {
        return error.errorCase() == ImageFileError::Case::cannotDecode;
    }
    return false;
}

} // namespace

TEST(ImageFileCorpus, EveryHostileOrDamagedFileIsRefused) {
    for (const Entry &entry : corpus) {
        SCOPED_TRACE(std::string(entry.file) + ": " + entry.fault);
        const QString path = corpusPath(entry.file);
        // Comes before the refusals because a missing file is refused with cannotDecode too: a
        // misspelt name would otherwise look like a success.
        ASSERT_TRUE(QFileInfo(path).isFile());
        const QByteArray bytes = ImagingFixtures::readAll(path);
        EXPECT_LE(bytes.size(), 64 * 1024) << "corpus files stay small";
        EXPECT_TRUE(refused([&] { ImageFile::load(path); })) << "from the file";
        EXPECT_TRUE(refused([&] { ImageFile::load(bytes); })) << "from bytes";
        EXPECT_EQ(ImageFile::thumbnail(path, 200), std::nullopt);
    }
}

TEST(ImageFileCorpus, NamesEveryFileInTheFolder) {
    QStringList named;
    for (const Entry &entry : corpus)
        named.append(QString::fromLatin1(entry.file));
    named.sort();
    // The empty name makes corpusPath give the folder itself. A row without a file or a row
    // entered twice fails here as well as a file without a row.
    EXPECT_EQ(QDir(corpusPath("")).entryList(QDir::Files, QDir::Name), named)
        << "a file in the corpus folder that no test replays";
}
