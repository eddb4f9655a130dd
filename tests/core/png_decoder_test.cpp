// SPDX-License-Identifier: MIT
#include "png_decoder.h"

#include "fixtures.h"
#include "image_file.h"
#include "imaging_fixtures.h"
#include "png_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace ImagingFixtures;

namespace {

// Builds PNG files byte by byte, runs them through the plain, progressive and alpha-only decodes
// and through loading, and holds the results against what QImageReader makes of the same bytes.
// The fixtures go from raw samples through row filtering and zlib compression into chunks, so one
// property or one kind of damage can be set at a time. A decode needs the layout that a completed
// PngChunks::Walk gives, and answers nullopt when it will not take a file. Loading must then still
// end as Qt's reader does: with the same picture, or with an ImageFileError where Qt gives a null
// image.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The distances are those of p = a + b - c to a, b and c, with p cancelled out: p - a is b - c, p
// - b is a - c. Ties go to a, then b, then c, and a decoder must break them the same way or rows
// come back different. For a = 10, b = 20, c = 15 the distances are 5, 5 and 0, so 15 is the
// prediction.
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row y gets filter y % 5, so that every filter is reversed somewhere in every picture.
QByteArray filtered(const QByteArray &raw, qsizetype rowBytes, int bpp) {
    QByteArray out;
    // The row above the first one counts as all zeros in PNG filtering.
    const QByteArray zeros(rowBytes, '\0');
    // The data must be whole rows: the inner loop reads rowBytes bytes from each row start.
    for (qsizetype y = 0; y * rowBytes < raw.size(); ++y) {
        const auto *row = reinterpret_cast<const uchar *>(raw.constData() + y * rowBytes);
        const auto *up = reinterpret_cast<const uchar *>(y == 0 ? zeros.constData()
                                                                : raw.constData() + (y - 1) * rowBytes);
        const int filter = int(y % 5);
        out += char(filter);
        for (qsizetype i = 0; i < rowBytes; ++i) {
            // Predictions come from the unfiltered bytes, which the decoder will have restored by
            // the time it needs them. The left neighbour is bpp bytes back, so a sample is
            // predicted from the same channel of the pixel before; the first pixel of a row has
            // none and uses 0.
            const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            // The difference wraps modulo 256. A byte of 10 predicted as 250 gives -240, stored as
            // 16; the decoder adds 250 + 16 = 266 and keeps 10.
            out += char(row[i] - predicted);
        }
    }
    return out;
}

// An 8-bit PNG of the colour type with noise below the given bound over gradients, its rows
// filtered all five ways, extra chunks before the image data.
QByteArray drawnPng(int width, int height, quint8 colorType, const QByteArray &extra = {}, int noise = 12) {
    // With 8-bit samples the number of samples per pixel is also the number of bytes per pixel,
    // which is the distance the filters look back.
    const int bpp = PngChunks::samplesPerPixel(colorType);
    // A fixed seed makes the same arguments give the same file on each run, so a failure can be
    // repeated.
    QRandomGenerator random(quint32(width * 131 + height * 7 + colorType));
    // Samples are a gradient plus noise, wrapped to a byte. With the default bound of 12, sample 1
    // of the pixel at x = 2, y = 1 is 18 + 5 + 60 = 83 plus 0 to 11. A bound of 256 drowns the
    // gradient and lets a sample take any byte value.
    QByteArray raw;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < bpp; ++s)
                raw += char((x * 9 + y * 5 + s * 60 + int(random.bounded(noise))) & 0xff);
    // The 13 bytes of IHDR: width, height, bit depth, colour type, then zeros for compression
    // method, filter method and no interlacing.
    const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height)) + char(8) +
                              char(colorType) + QByteArray(3, '\0');
    // The extra chunks go between IHDR and IDAT because colour, resolution and offset chunks have
    // to come before the image data.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + extra +
           pngChunk("IDAT", zlibCompressed(filtered(raw, qsizetype(width) * bpp, bpp))) +
           pngChunk("IEND", {});
}

// The explicit length of 9 keeps both zero bytes: one ends the seven-letter profile name, the
// other is the compression method. A plain conversion from the literal would stop at the first
// zero.
QByteArray iccChunk(const QByteArray &profile) {
    return pngChunk("iCCP", QByteArray("profile\0\0", 9) + zlibCompressed(profile));
}

const QByteArray srgbChunk = pngChunk("sRGB", QByteArray(1, '\0'));
// gAMA holds the exponent times 100000, so 45455 is about 1/2.2 and the 100000 of the next chunk
// is a linear 1.0.
const QByteArray gammaChunk = pngChunk("gAMA", bigEndian(45455));
const QByteArray linearGammaChunk = pngChunk("gAMA", bigEndian(100000));
// Coordinates times 100000, as x and y pairs in the order white, red, green, blue: 31270 and 32900
// stand for a white point of 0.3127, 0.3290.
const QByteArray p3Chromaticities =
    pngChunk("cHRM", bigEndian(31270) + bigEndian(32900) + bigEndian(68000) + bigEndian(32000) +
                         bigEndian(26500) + bigEndian(69000) + bigEndian(15000) + bigEndian(6000));
// The two resolutions differ, so a decoder that swaps the axes is caught. The last byte, 1, says
// the unit is the metre.
const QByteArray resolutionChunk = pngChunk("pHYs", bigEndian(11811) + bigEndian(5906) + char(1));
// One offset is negative, stored in two's complement, so reading it as unsigned shows up. The last
// byte, 0, says the unit is the pixel.
const QByteArray offsetChunk = pngChunk("oFFs", bigEndian(12) + bigEndian(quint32(-7)) + char(0));

// A file that Qt refuses comes back as a null image, which is how the tests tell refusal from
// success.
QImage qtRead(const QByteArray &png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").read();
}

// For files whose chunk structure is sound: a walk that does not complete fails the test. Files
// with damaged chunks go through the helpers below that answer nullopt instead.
std::optional<QImage> fastDecoded(const QByteArray &png) {
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    EXPECT_EQ(walk.advance(png, true), PngChunks::Walk::State::complete);
    return PngDecoder::decode(png, walk.layout());
}

// The decode that hands out its picture first, run to its end on this thread; nothing when it
// refuses the file at the start or part way.
std::optional<QImage> progressivelyDecoded(const QByteArray &png) {
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    if (walk.advance(png, true) != PngChunks::Walk::State::complete)
        return std::nullopt;
    std::optional<PngDecoder::Progressive> progressive = PngDecoder::Progressive::start(png, walk.layout());
    if (!progressive)
        return std::nullopt;
    // Taken before any row is decoded and compared only afterwards, so the test sees whether the
    // rows land in the picture already handed out.
    const QImage image = progressive->image();
    ArrivingRows rows(image.height());
    if (!progressive->decodeRows(rows))
        return std::nullopt;
    // A successful decode must also have announced all its rows, or someone waiting on them would
    // wait for rows that are already there.
    EXPECT_TRUE(rows.awaitAll()) << "rows kept back";
    return image;
}

// Scan lines as stored, padding left out: the format decides what the bytes mean.
QByteArray storedPixels(const QImage &image) {
    QByteArray bytes;
    // QImage pads scan lines to a multiple of four bytes: three pixels of 24 bits fill 9 bytes of
    // a 12-byte line, and the other 3 must not enter the comparison.
    const qsizetype line = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), line);
    return bytes;
}

void expectSameImage(const QImage &actual, const QImage &expected) {
    // A fatal assertion leaves only this helper, not the test that called it; here it stops a null
    // expected picture from being compared.
    ASSERT_FALSE(expected.isNull()) << "Qt's reader refuses the fixture";
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(storedPixels(actual) == storedPixels(expected)) << "other pixels";
    EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
    EXPECT_EQ(actual.colorSpace().isValid(), expected.colorSpace().isValid());
    EXPECT_EQ(actual.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(actual.dotsPerMeterY(), expected.dotsPerMeterY());
    EXPECT_EQ(actual.offset(), expected.offset());
}

// What is read for its alpha has the alpha of the picture Qt's reader gives.
void expectSameAlpha(const QImage &actual, const QImage &expected) {
    // Both sides are converted, so the actual picture may be Alpha8 already or still a full
    // picture from Qt's reader. The format itself is left for the caller to check.
    ASSERT_FALSE(expected.isNull()) << "Qt's reader refuses the fixture";
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(storedPixels(actual.convertToFormat(QImage::Format_Alpha8)) ==
                storedPixels(expected.convertToFormat(QImage::Format_Alpha8)))
        << "other alpha";
}

// An incomplete walk is not a failure here, so damaged files can be passed in and count as
// refused.
std::optional<QImage> alphaDecoded(const QByteArray &png) {
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    if (walk.advance(png, true) != PngChunks::Walk::State::complete)
        return std::nullopt;
    return PngDecoder::decodeAlpha(png, walk.layout());
}

// Both fast decodes, and the loading that takes the first, give the picture Qt's reader gives;
// the decode down to alpha and the loading that takes it give its alpha.
void expectDecodesAsQtsReader(const QByteArray &png) {
    const QImage expected = qtRead(png);
    const std::optional<QImage> fast = fastDecoded(png);
    // Loading alone would not show a decode that steps aside, since Qt's picture then takes its
    // place with equal pixels. That the fast path took the file has to be asserted on the direct
    // call, before the result is dereferenced.
    ASSERT_TRUE(fast) << "the fast path stepped aside";
    expectSameImage(*fast, expected);
    const std::optional<QImage> alpha = alphaDecoded(png);
    ASSERT_TRUE(alpha) << "the decode down to alpha stepped aside";
    EXPECT_EQ(alpha->format(), QImage::Format_Alpha8);
    expectSameAlpha(*alpha, expected);
    const QImage loaded = ImageFile::loadAlpha(png);
    // The format tells which route was taken: where the alpha decode refuses a file, loadAlpha
    // gives Qt's picture in its own format.
    EXPECT_EQ(loaded.format(), QImage::Format_Alpha8);
    expectSameAlpha(loaded, expected);
    const std::optional<QImage> progressive = progressivelyDecoded(png);
    ASSERT_TRUE(progressive) << "the progressive decode stepped aside";
    expectSameImage(*progressive, expected);
    expectSameImage(ImageFile::load(png), expected);
}

// A named set of chunks to put before the image data; the name appears in the trace of a failure.
struct Description {
    const char *name;
    QByteArray chunks;
};

// Has to stay above the table that uses it: objects at namespace scope in one file are initialised
// in the order they are written, and the same holds for the chunk constants.
const QByteArray p3Profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();

// Entries with several colour chunks, a repeated one or an unusable one are there for precedence
// and fallback: which chunk wins is whatever Qt's reader decides. The wrong CRC comes from
// flipping one bit in the last byte of the chunk.
const Description descriptions[] = {
    {"no colour chunk", {}},
    {"sRGB", srgbChunk},
    {"gAMA and cHRM", gammaChunk + p3Chromaticities},
    {"gAMA alone", linearGammaChunk},
    {"cHRM alone", p3Chromaticities},
    {"iCCP Display P3", iccChunk(p3Profile)},
    {"iCCP then sRGB", iccChunk(p3Profile) + srgbChunk},
    {"sRGB then gAMA and cHRM", srgbChunk + gammaChunk + p3Chromaticities},
    {"iCCP that is no profile", iccChunk("not an ICC profile at all") + gammaChunk},
    {"sRGB with a wrong CRC", srgbChunk.first(srgbChunk.size() - 1) + char(srgbChunk.back() ^ 1)},
    {"two gAMA", linearGammaChunk + gammaChunk},
    {"pHYs and oFFs", resolutionChunk + offsetChunk},
    {"text and private chunks", pngChunk("tEXt", "Software\0test") + pngChunk("prIv", "whatever")},
};

} // namespace

// Colour type 3, the palette, is left out because the fast decodes refuse it. A 1 x 1 picture has
// only a row with filter 0, while the five rows of 3 x 5 use each filter exactly once.
TEST(PngDecoder, GivesWhatQtsReaderGivesForEveryFormItCovers) {
    for (const quint8 colorType : {quint8(0), quint8(2), quint8(4), quint8(6)}) {
        for (const QSize size : {QSize(1, 1), QSize(3, 5), QSize(37, 21)}) {
            for (const Description &description : descriptions) {
                SCOPED_TRACE(testing::Message() << "colour type " << int(colorType) << ", " << size.width()
                                                << " x " << size.height() << ", " << description.name);
                expectDecodesAsQtsReader(
                    drawnPng(size.width(), size.height(), colorType, description.chunks));
            }
        }
    }
}

// Noise over the whole range gives every filter sums that wrap and the Paeth predictor each of its
// choices and ties; the widths hand the vector forms rows of one pixel and more, and put the last
// pixel of a three-byte row, which they leave to the byte-at-a-time form, at every position.
TEST(PngDecoder, ReversesNoiseOverTheWholeRangeAsQtsReaderDoes) {
    // These two types have three and four bytes per pixel.
    for (const quint8 colorType : {quint8(2), quint8(6)}) {
        for (const int width : {1, 2, 3, 5, 64}) {
            SCOPED_TRACE(testing::Message() << "colour type " << int(colorType) << ", width " << width);
            expectDecodesAsQtsReader(drawnPng(width, 40, colorType, {}, 256));
        }
    }
}

// Pictures whose rows span several of the pieces the progressive decode inflates at a time, in
// several image data chunks.
TEST(PngDecoder, ProgressiveDecodeGivesThePictureOverManyPieces) {
    for (const quint8 colorType : {quint8(0), quint8(2), quint8(4), quint8(6)}) {
        SCOPED_TRACE(testing::Message() << "colour type " << int(colorType));
        const QByteArray png = drawnPng(701, 400, colorType);
        // The search finds the chunk's type, and its length field sits four bytes earlier. From
        // there the data begins at 8 and the whole chunk, CRC included, takes 12 + length bytes;
        // the same arithmetic is used by the tests below.
        const qsizetype idat = png.indexOf("IDAT") - 4;
        const quint32 length = qFromBigEndian<quint32>(png.constData() + idat);
        const QByteArray data = png.mid(idat + 8, length);
        QByteArray chunks;
        // Cuts the one zlib stream at offsets unrelated to its blocks or to the rows, so the
        // decoder has to carry its state across chunk borders.
        for (qsizetype at = 0; at < data.size(); at += 70001)
            chunks += pngChunk("IDAT", data.mid(at, 70001));
        const QByteArray split = png.left(idat) + chunks + png.mid(idat + 12 + length);
        for (const QByteArray &file : {png, split}) {
            const std::optional<QImage> progressive = progressivelyDecoded(file);
            ASSERT_TRUE(progressive);
            // Splitting the chunks must not change the picture, so both files are held against
            // Qt's reading of the unsplit one.
            expectSameImage(*progressive, qtRead(png));
        }
    }
}

// The stream inflates on one thread while the rows are unfiltered on another; a picture that goes
// bad part way, in either step, is refused by both, whichever is ahead.
TEST(PngDecoder, ProgressiveDecodeRefusesAPictureThatGoesBadPartWay) {
    const int width = 701, height = 400;
    const QByteArray png = drawnPng(width, height, 6);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const quint32 length = qFromBigEndian<quint32>(png.constData() + idat);
    const QByteArray stream = png.mid(idat + 8, length);
    // Wraps the data in a fresh chunk with a matching checksum, so the chunk walk passes and only
    // the contents are bad.
    const auto withStream = [&](const QByteArray &data) -> QByteArray {
        return png.left(idat) + pngChunk("IDAT", data) + png.mid(idat + 12 + length);
    };
    // One filter byte and 701 pixels of four bytes: 2805 bytes per row.
    const qsizetype stride = qsizetype(width) * 4 + 1;
    // qUncompress expects the big-endian size of the result in front of the zlib stream, here 2805
    // * 400 = 1122000.
    QByteArray rows = qUncompress(bigEndian(quint32(stride * height)) + stream);
    ASSERT_EQ(rows.size(), stride * height);
    rows[stride * 300] = 7; // no such filter type
    // The first case has an intact stream and fails only when rows are unfiltered; the other two
    // fail while inflating. In all of them good data comes first, so the decode has started before
    // it meets the fault.
    const struct {
        const char *name;
        QByteArray png;
    } cases[] = {
        {"filter type 7 at row 300", withStream(zlibCompressed(rows))},
        {"stream cut at two thirds", withStream(stream.first(stream.size() * 2 / 3))},
        {"stream damaged at a third", withStream(stream.left(stream.size() / 3) + QByteArray(64, '\xff') +
                                                 stream.mid(stream.size() / 3 + 64))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(qtRead(c.png).isNull()) << "the fixture is not what it should be";
        EXPECT_FALSE(progressivelyDecoded(c.png));
    }
}

// A file loading on its own thread hands out its picture, then its rows; when the fast decode
// gives up part way the rows stop arriving and Qt's reader's picture takes over.
TEST(PngDecoder, LoadingHandsOutThePictureAndWhatQtsReaderMakesOfAFileItGivesUpOn) {
    const QByteArray png = drawnPng(300, 500, 2);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const quint32 length = qFromBigEndian<quint32>(png.constData() + idat);
    // A row of 300 RGB pixels is 901 bytes with its filter byte, so 501 * 901 zeros are one black
    // row more than the 500 the header declares. Qt's reader still gives a picture, while the fast
    // decode gives up.
    const QByteArray tooLong = png.left(idat) +
                               pngChunk("IDAT", zlibCompressed(QByteArray(501 * 901, '\0'))) +
                               png.mid(idat + 12 + length);
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray png;
        bool rowsArrive;
    } cases[] = {
        {"whole", png, true},
        {"a row more than the picture", tooLong, false},
        {"not a PNG", QByteArray("GIF89a"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.png);
        // Closing flushes the buffered bytes; the loader opens the path by itself and could
        // otherwise find a shorter file.
        file.close();
        const ImageFile::Loading loading(path);
        const std::optional<QImage> picture = loading.picture();
        const QImage expected = qtRead(c.png);
        // A file that Qt cannot read either has no picture to hand out, so there are no rows to
        // check.
        if (expected.isNull()) {
            EXPECT_EQ(picture, std::nullopt);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(loading.rows().awaitAll(), c.rowsArrive);
        if (c.rowsArrive) {
            expectSameImage(*picture, expected);
        } else {
            // Once the rows have failed, the picture handed out first is not the result; judged()
            // holds the one to use.
            ASSERT_TRUE(loading.judged());
            expectSameImage(*loading.judged(), expected);
            // Waiting for rows after the failure has to throw, so that a waiting thread is
            // released and learns that they will not come.
            EXPECT_THROW(loading.rows().await(picture->height()), ArrivingRows::Failed);
        }
    }
}

// The encoder chooses filters by cost and joins separately deflated bands, unlike the fixed filter
// rotation of the drawn files. The two values of alpha cover RGB and RGBA, and the Display P3 tag
// makes it embed an iCCP chunk.
TEST(PngDecoder, GivesWhatQtsReaderGivesForWhatOurEncoderWrites) {
    for (const bool alpha : {false, true}) {
        QImage photo = photoLike(QSize(301, 77), 3, alpha);
        photo.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QByteArray png = PngEncoder::encode(photo);
        const std::optional<QImage> fast = fastDecoded(png);
        ASSERT_TRUE(fast);
        expectSameImage(*fast, qtRead(png));
    }
}

TEST(PngDecoder, HandsEveryOtherFormToQtsReader) {
    QImage palette(20, 10, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(200, 100, 50), qRgba(20, 40, 220, 128)});
    // Index 1 is the half-transparent entry, so the palette file also carries alpha.
    palette.fill(1);
    QImage withProfile = photoLike(QSize(20, 10), 5, true);
    withProfile.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const auto qtPng = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
        return bytes;
    };
    // The PNG32 prefix makes ImageMagick write 8-bit RGBA, a form the decodes otherwise take,
    // which leaves interlacing as the reason to refuse. The file is read before the temporary
    // directory goes out of scope and is deleted.
    const auto interlaced = [](const QImage &image) {
        QTemporaryDir dir;
        const QString in = Fixtures::save(image, dir.filePath(QStringLiteral("in.png")));
        const QString out = dir.filePath(QStringLiteral("out.png"));
        run(QStringLiteral("convert"),
            {in, QStringLiteral("-interlace"), QStringLiteral("PNG"), "PNG32:" + out});
        return readAll(out);
    };
    // A form the decodes take as it stands. The cases built on it change one thing: a tRNS chunk
    // of three 16-bit samples, or a text chunk between two IDAT chunks, which PNG requires to be
    // consecutive.
    const QByteArray rgb = drawnPng(20, 10, 2);
    const struct {
        const char *name;
        QByteArray png;
    } cases[] = {
        {"palette", qtPng(palette)},
        {"16-bit RGBA", qtPng(withProfile.convertToFormat(QImage::Format_RGBA64))},
        {"16-bit grey", qtPng(withProfile.convertToFormat(QImage::Format_Grayscale16))},
        {"1-bit grey", qtPng(withProfile.convertToFormat(QImage::Format_Mono))},
        {"interlaced RGBA", interlaced(withProfile)},
        {"RGB with a transparent colour", withPngChunk(rgb, pngChunk("tRNS", QByteArray(6, '\0')))},
        {"image data split by another chunk",
         [&]() -> QByteArray {
             const qsizetype idat = rgb.indexOf("IDAT") - 4;
             const quint32 length = qFromBigEndian<quint32>(rgb.constData() + idat);
             const QByteArray data = rgb.mid(idat + 8, length);
             return rgb.left(idat) + pngChunk("IDAT", data.left(5)) + pngChunk("tEXt", "k\0v") +
                    pngChunk("IDAT", data.mid(5)) + rgb.mid(idat + 12 + length);
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This helper also expects the chunk walk to complete, so the refusal has to come from the
        // decode and not from the walk.
        EXPECT_EQ(fastDecoded(c.png), std::nullopt);
        EXPECT_EQ(progressivelyDecoded(c.png), std::nullopt);
        EXPECT_EQ(alphaDecoded(c.png), std::nullopt);
        const QImage expected = qtRead(c.png);
        // The table does not fix which of these Qt accepts; loading has to follow it either way.
        if (expected.isNull()) {
            EXPECT_THROW(ImageFile::load(c.png), ImageFileError);
            EXPECT_THROW(ImageFile::loadAlpha(c.png), ImageFileError);
        } else {
            expectSameImage(ImageFile::load(c.png), expected);
            // Compared as a full picture, not just by alpha: when the alpha decode steps aside,
            // loadAlpha returns Qt's picture unreduced.
            expectSameImage(ImageFile::loadAlpha(c.png), expected);
        }
    }
}

TEST(PngDecoder, TakesAndRefusesDamagedFilesAsQtsReaderDoes) {
    const QByteArray png = drawnPng(16, 16, 6);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const quint32 length = qFromBigEndian<quint32>(png.constData() + idat);
    const QByteArray stream = png.mid(idat + 8, length);
    const QByteArray before = png.left(idat), after = png.mid(idat + 12 + length);
    const auto withStream = [&](const QByteArray &data) -> QByteArray {
        return before + pngChunk("IDAT", data) + after;
    };
    // Takes the bytes by value, so the original stays intact for the other cases. One flipped bit
    // is enough to break a checksum.
    const auto flipped = [](QByteArray bytes, qsizetype at) {
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    QByteArray badFilter = png; // a filter type byte of 5 in the first row
    {
        // Sixteen rows of 64 pixel bytes become rows of 65, so offset 65 is the filter byte of row
        // y = 1, which was 1 before it is overwritten.
        const QByteArray rows = filtered(QByteArray(16 * 16 * 4, '\x40'), 64, 4);
        QByteArray wrong = rows;
        wrong[65] = 5;
        badFilter = withStream(zlibCompressed(wrong));
    }
    // Offsets follow the chunk layout: 8 + 8 + 13 passes the signature, the length and type of
    // IHDR and its data, and lands on its checksum. Byte 1 of the stream belongs to the zlib
    // header, whose two bytes must form a multiple of 31. At 65 bytes a row, 16 * 65 - 65 is 15
    // rows and 16 * 65 + 65 is 17.
    const struct {
        const char *name;
        QByteArray png;
        bool qtTakes;
    } cases[] = {
        {"IDAT checksum wrong", flipped(png, idat + 8 + length), false},
        {"IHDR checksum wrong", flipped(png, 8 + 8 + 13), false},
        {"IEND checksum wrong", flipped(png, png.size() - 1), false},
        {"IEND checksum missing", png.first(png.size() - 4), true},
        {"Adler-32 wrong", withStream(flipped(stream, stream.size() - 1)), false},
        {"Adler-32 missing", withStream(stream.first(stream.size() - 4)), false},
        {"stream cut short", withStream(stream.first(stream.size() / 2)), false},
        {"stream header wrong", withStream(flipped(stream, 1)), false},
        {"rows missing", withStream(zlibCompressed(QByteArray(16 * 65 - 65, '\0'))), false},
        {"more rows than the picture", withStream(zlibCompressed(QByteArray(16 * 65 + 65, '\0'))), true},
        {"bytes after the stream", withStream(stream + "trailing"), true},
        {"filter type 5", badFilter, false},
        {"empty image data chunk after", withPngChunk(png, pngChunk("IDAT", {}), "IEND"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = qtRead(c.png);
        // Pins what Qt does with each fixture, so a change in its reader shows up here and not as
        // a puzzling mismatch below.
        EXPECT_EQ(!expected.isNull(), c.qtTakes) << "the fixture is not what it should be";
        // Both fast decodes take and refuse the same files, and take them as Qt's reader does.
        PngChunks::Walk walk(ImageFile::maxDecodedBytes);
        const bool walked = walk.advance(c.png, true) == PngChunks::Walk::State::complete;
        const std::optional<QImage> progressive = progressivelyDecoded(c.png);
        // The layout is used only after a completed walk; the short circuit makes a failed walk
        // count as a refusal, as it does in the progressive helper.
        EXPECT_EQ(progressive.has_value(), walked && PngDecoder::decode(c.png, walk.layout()).has_value());
        EXPECT_EQ(progressive.has_value(), alphaDecoded(c.png).has_value());
        // The fast decodes may refuse a file that Qt takes, but not the reverse: if they accept
        // one that Qt refuses, the null check in expectSameImage fails.
        if (progressive)
            expectSameImage(*progressive, expected);
        if (expected.isNull()) {
            EXPECT_THROW(ImageFile::load(c.png), ImageFileError);
            EXPECT_THROW(ImageFile::loadAlpha(c.png), ImageFileError);
        } else {
            expectSameImage(ImageFile::load(c.png), expected);
            // Only alpha is compared, because the result may be Alpha8 or Qt's full picture,
            // depending on whether the alpha decode took the file.
            expectSameAlpha(ImageFile::loadAlpha(c.png), expected);
        }
    }
}
