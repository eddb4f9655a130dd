// SPDX-License-Identifier: MIT
#include "jpeg_decoder.h"

#include "fixtures.h"
#include "imaging_fixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ImagingFixtures;

namespace {

// Compares JpegDecoder::decode with Qt's own JPEG reader. Test files are encoded in memory by
// qtJpeg or by an external convert process in magickJpeg, and qtRead supplies the expected image
// for the same bytes. For sound files both must agree in pixels, format, size, colour space and
// resolution. The later tests edit encoded bytes at marker positions, to split a profile, cut or
// overwrite scan data or change a version. Damaged input must give nullopt, even where Qt still
// returns a picture.
QByteArray qtJpeg(const QImage &image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// ImageMagick writes what Qt cannot: CMYK, restart intervals, 4:4:4.
QByteArray magickJpeg(const QImage &image, const QStringList &options) {
    // The directory and both files vanish when dir is destroyed, so the result has to be read into
    // memory before this function returns.
    QTemporaryDir dir;
    const QString in = Fixtures::save(image, dir.filePath(QStringLiteral("in.png")));
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    // convert applies its arguments in order: options placed between input and output act on the
    // loaded image and on how it is written.
    run(QStringLiteral("convert"), QStringList{in} + options + QStringList{out});
    return readAll(out);
}

QImage qtRead(const QByteArray &jpeg) {
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Keeps the pixels as stored, so an orientation tag could not turn the expected image.
    reader.setAutoTransform(false);
    return reader.read();
}

// Only tags the image with the colour space; the pixel values are not converted. The tag is what
// makes the writer embed a profile.
QImage withColorSpace(QImage image, QColorSpace::NamedColorSpace space) {
    image.setColorSpace(QColorSpace(space));
    return image;
}

QImage withResolution(QImage image, int dotsPerMeter) {
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// make runs only when a test reaches the variant, so setting up the static table encodes nothing
// and starts no process.
struct Variant {
    const char *name;
    std::function<QByteArray()> make;
};

// Each entry varies one property of the file. In "partial blocks", 37 x 21 is 4 * 8 + 5 by 2 * 8 +
// 5, so the right and bottom edges end inside a block. In "300 dpi", 11811 dots per metre is 300 /
// 0.0254, rounded.
const Variant variants[] = {
    {"baseline", [] { return qtJpeg(photoLike(QSize(64, 48))); }},
    {"progressive", [] { return qtJpeg(photoLike(QSize(64, 48)), true); }},
    {"partial blocks", [] { return qtJpeg(photoLike(QSize(37, 21))); }},
    {"greyscale", [] { return qtJpeg(photoLike(QSize(40, 30)).convertToFormat(QImage::Format_Grayscale8)); }},
    {"Display P3 profile",
     [] { return qtJpeg(withColorSpace(photoLike(QSize(32, 32)), QColorSpace::DisplayP3)); }},
    {"300 dpi", [] { return qtJpeg(withResolution(photoLike(QSize(16, 16)), 11811)); }},
    {"CMYK",
     [] {
         return magickJpeg(photoLike(QSize(24, 24)), {"-colorspace", "CMYK"});
     }},
    {"4:4:4 with restart markers",
     [] {
         return magickJpeg(photoLike(QSize(48, 40)),
                           {"-sampling-factor", "1x1", "-define", "jpeg:restart-interval=2"});
     }},
};

// The file cut inside its last scan's entropy-coded data, with or without an end marker added.
QByteArray cutInScan(const QByteArray &jpeg, bool endMarker) {
    // Inside entropy-coded data an FF byte is followed by 00 or a restart marker, so the last FF
    // DA is a real scan header. With the header at 600 in a file of 1000 bytes, 800 bytes are
    // kept. Earlier scans of a progressive file stay whole.
    const qsizetype lastScan = jpeg.lastIndexOf("\xff\xda");
    const QByteArray cut = jpeg.left(lastScan + (jpeg.size() - lastScan) / 2);
    return endMarker ? cut + QByteArray("\xff\xd9", 2) : cut;
}

} // namespace

TEST(JpegDecoder, GivesWhatQtsReaderGives) {
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        const QByteArray jpeg = variant.make();
        const QImage expected = qtRead(jpeg);
        // Stops the test if the fixture itself could not be made or read, since there would be
        // nothing to compare with.
        ASSERT_FALSE(expected.isNull());
        const std::optional<QImage> decoded = JpegDecoder::decode(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->format(), expected.format());
        EXPECT_EQ(decoded->size(), expected.size());
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not both
        // operands.
        EXPECT_TRUE(rgba(*decoded) == rgba(expected)) << "other pixels";
        EXPECT_EQ(decoded->colorSpace(), expected.colorSpace());
        EXPECT_EQ(decoded->dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(decoded->dotsPerMeterY(), expected.dotsPerMeterY());
    }
}

TEST(JpegDecoder, JoinsAProfileSplitOverSegmentsAsQtDoes) {
    const QByteArray jpeg = qtJpeg(withColorSpace(photoLike(QSize(16, 16)), QColorSpace::DisplayP3));
    const qsizetype at = jpeg.indexOf("\xff\xe2");
    // The length is big-endian and counts its own two bytes but not the marker. The casts keep
    // bytes above 7F from turning negative where char is signed.
    const int length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
    // Skips marker and length (4 bytes), then the 14 bytes of "ICC_PROFILE", its NUL, the segment
    // number and the segment count.
    const QByteArray profile = jpeg.mid(at + 4 + 14, length - 2 - 14);
    // Builds one profile segment, numbered from 1 out of 2. For 240 bytes of profile the body is
    // 254 bytes and the stored length 256, written as 01 00.
    const auto segment = [](int number, const QByteArray &part) -> QByteArray {
        const QByteArray body = QByteArray("ICC_PROFILE\0", 12) + char(number) + char(2) + part;
        return QByteArray("\xff\xe2", 2) + char((body.size() + 2) >> 8) + char(body.size() + 2) + body;
    };
    // Qt's reader joins the segments in file order and leaves out those of 132 bytes of profile
    // or less.
    for (const int firstPart : {100, 132, 133, 240}) {
        const QByteArray first = segment(1, profile.left(firstPart)),
                         second = segment(2, profile.mid(firstPart));
        for (const QByteArray &segments : {QByteArray(first + second), QByteArray(second + first)}) {
            SCOPED_TRACE(firstPart);
            // at + 2 + length is the first byte after the original segment, so the two new ones
            // take its exact place.
            const QByteArray split = jpeg.left(at) + segments + jpeg.mid(at + 2 + length);
            const std::optional<QImage> decoded = JpegDecoder::decode(split);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->colorSpace(), qtRead(split).colorSpace());
            // The colour space is valid only if the first part is long enough to be kept and also
            // comes first in the file. At 100 and 132 the start of the profile is dropped; in the
            // swapped order the joined bytes begin with the second part.
            EXPECT_EQ(decoded->colorSpace().isValid(), firstPart > 132 && segments.startsWith(first));
        }
    }
}

TEST(JpegDecoder, RefusesDamageQtsReaderPassesOver) {
    const QByteArray baseline = qtJpeg(photoLike(QSize(64, 64)));
    const QByteArray progressive = qtJpeg(photoLike(QSize(64, 64)), true);
    QByteArray overwritten = baseline;
    // A three-component scan header takes 14 bytes with its marker, so an offset of 20 lands six
    // bytes into the entropy-coded data.
    const qsizetype scan = overwritten.lastIndexOf("\xff\xda") + 20;
    overwritten.replace(scan, 4, QByteArray("\xff\xc4\0\x02", 4)); // a marker inside the scan data
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"baseline cut in its scan", cutInScan(baseline, false)},
        {"baseline cut, end marker added", cutInScan(baseline, true)},
        {"progressive cut in its last scan", cutInScan(progressive, false)},
        {"progressive cut, end marker added", cutInScan(progressive, true)},
        {"marker in the scan data", overwritten},
        {"no end marker", baseline.first(baseline.size() - 2)},
        {"only the headers", baseline.left(baseline.indexOf("\xff\xda"))},
        {"not a JPEG", QByteArray("GIF89a not a jpeg")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegDecoder::decode(c.bytes), std::nullopt);
    }
    // Pins the difference from Qt: for the same cut file its reader still returns an image.
    EXPECT_FALSE(qtRead(cutInScan(baseline, false)).isNull()) << "Qt's reader fills in the missing half";
}

TEST(JpegDecoder, TakesAnUnknownJfifVersion) {
    QByteArray jpeg = qtJpeg(photoLike(QSize(16, 16)));
    const qsizetype jfif = jpeg.indexOf("JFIF");
    // Without a match indexOf gives -1, and the write below would change byte 4 of the file.
    ASSERT_GT(jfif, 0);
    // The major version follows the four letters and their NUL, hence the offset of 5.
    jpeg[jfif + 5] = 2; // major version 2
    const std::optional<QImage> decoded = JpegDecoder::decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(rgba(*decoded) == rgba(qtRead(jpeg)));
}
