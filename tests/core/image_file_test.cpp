// SPDX-License-Identifier: MIT
#include "image_file.h"

#include "fixtures.h"
#include "imaging_fixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace ImagingFixtures;

namespace {

// The channels within left and within right all differ, so a swapped channel order shows. The
// right-hand colours have alpha 128, which tells apart alpha that was kept, dropped or multiplied
// into the colour.
const QColor left(200, 100, 50);
const QColor right(20, 40, 220, 128);
const QColor greyLeft(180, 180, 180);
const QColor greyRight(60, 60, 60, 128);

// 20 x 10: the left half one colour, the right half another.
QImage halves(QColor a, QColor b, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(20, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixelColor(x, y, x < 10 ? a : b);
    // Painted as ARGB32 and converted last, so every format starts from the same pixels. A format
    // without alpha drops the 128 and keeps the colour, which is why those rows expect
    // opaqueRight.
    return image.convertToFormat(format);
}

// Encodes in memory, so tests can cut or alter the bytes before they reach a file. A failed write
// is recorded as a test failure but does not stop the test; the bytes written so far are still
// returned.
QByteArray encoded(const QImage &image, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// Returns the path it was given so that calls can be nested. The file is closed when the function
// returns, so the caller can read all of the bytes at once.
QString writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// ImageMagick makes the variants Qt cannot write; prefix forces its output type ("PNG32:").
QString magick(const QTemporaryDir &dir, const QImage &source, const QStringList &options,
               const QString &prefix = QString()) {
    const QString in = Fixtures::save(source, dir.filePath(QStringLiteral("source.png")));
    const QString out = dir.filePath(QStringLiteral("fixture.png"));
    // The options stand between input and output because convert works through its arguments in
    // order, and these settings must be in force when the output is written. The prefix is joined
    // to the output path, as in "PNG32:/dir/fixture.png".
    run(QStringLiteral("convert"), QStringList{in} + options + QStringList{prefix + out});
    return out;
}

// One file format to load and the two colours it must give. The fixture is made by a function, so
// nothing is encoded until a test passes in its own folder. Rows without a header, the JPEG ones,
// skip the header checks. The tolerance follows the format: 0 for palettes, 2 for other PNGs, 12
// for lossy JPEG.
struct Variant {
    const char *name;
    std::function<QString(const QTemporaryDir &)> make;
    QColor expectedLeft;
    QColor expectedRight;
    int tolerance = 2;
    // PNG fixtures state what they are, so that a fixture quietly made otherwise shows up.
    std::optional<PngHeader> header = std::nullopt;
};

// The fixture's name has no suffix, so the loader has to recognise the format from the contents.
QString qtFile(const QTemporaryDir &dir, const QImage &image, const char *format, bool progressive = false) {
    return writeBytes(dir.filePath(QStringLiteral("fixture")), encoded(image, format, progressive));
}

QImage indexed(bool withAlpha) {
    QImage image(20, 10, QImage::Format_Indexed8);
    // QColor::rgb gives the colour with alpha 255, so without alpha entry 1 is the same blue made
    // opaque. Entry 0 is the left colour, matching the indexes set below.
    image.setColorTable({left.rgba(), withAlpha ? right.rgba() : QColor(right.rgb()).rgba()});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 10 ? 0 : 1);
    return image;
}

// The right-hand colours as a format without alpha returns them. They must stay below right and
// greyRight and above variants, because objects in one file are initialised in the order they are
// defined.
const QColor opaqueRight = QColor(right.rgb());
const QColor opaqueGreyRight = QColor(greyRight.rgb());

// Header values run width, height, bit depth, colour type, interlacing. In the colour type 0 is
// grey, 2 RGB, 3 palette, 4 grey with alpha and 6 RGBA, so {20, 10, 16, 4, 0} is a 16-bit grey PNG
// with alpha that is not interlaced.
const Variant variants[] = {
    {"8-bit RGBA PNG", [](auto &d) { return qtFile(d, halves(left, right), "png"); }, left, right, 2,
     PngHeader{20, 10, 8, 6, 0}},
    {"8-bit RGB PNG", [](auto &d) { return qtFile(d, halves(left, right, QImage::Format_RGB32), "png"); },
     left, opaqueRight, 2, PngHeader{20, 10, 8, 2, 0}},
    {"16-bit RGBA PNG", [](auto &d) { return qtFile(d, halves(left, right, QImage::Format_RGBA64), "png"); },
     left, right, 2, PngHeader{20, 10, 16, 6, 0}},
    {"16-bit RGB PNG", [](auto &d) { return qtFile(d, halves(left, right, QImage::Format_RGBX64), "png"); },
     left, opaqueRight, 2, PngHeader{20, 10, 16, 2, 0}},
    {"palette PNG", [](auto &d) { return qtFile(d, indexed(false), "png"); }, left, opaqueRight, 0,
     PngHeader{20, 10, 8, 3, 0}},
    {"palette PNG with transparency", [](auto &d) { return qtFile(d, indexed(true), "png"); }, left, right, 0,
     PngHeader{20, 10, 8, 3, 0}},
    {"8-bit greyscale PNG",
     [](auto &d) { return qtFile(d, halves(greyLeft, greyRight, QImage::Format_Grayscale8), "png"); },
     greyLeft, opaqueGreyRight, 2, PngHeader{20, 10, 8, 0, 0}},
    {"16-bit greyscale PNG",
     [](auto &d) { return qtFile(d, halves(greyLeft, greyRight, QImage::Format_Grayscale16), "png"); },
     greyLeft, opaqueGreyRight, 2, PngHeader{20, 10, 16, 0, 0}},
    {"8-bit greyscale PNG with alpha",
     [](auto &d) {
         return magick(d, halves(greyLeft, greyRight),
                       {"-define", "png:color-type=4", "-define", "png:bit-depth=8"});
     },
     greyLeft, greyRight, 2, PngHeader{20, 10, 8, 4, 0}},
    {"16-bit greyscale PNG with alpha",
     [](auto &d) {
         return magick(d, halves(greyLeft, greyRight),
                       {"-define", "png:color-type=4", "-define", "png:bit-depth=16"});
     },
     greyLeft, greyRight, 2, PngHeader{20, 10, 16, 4, 0}},
    {"interlaced 8-bit RGBA PNG",
     [](auto &d) {
         // Without a forced type ImageMagick may choose a smaller one, such as a palette, for a
         // picture of two colours. PNG32 holds it to 8-bit RGBA; PNG48 in the next row holds it to
         // 16-bit RGB.
         return magick(d, halves(left, right), {"-interlace", "PNG"}, "PNG32:");
     },
     left, right, 2, PngHeader{20, 10, 8, 6, 1}},
    {"interlaced 16-bit RGB PNG",
     [](auto &d) {
         return magick(d, halves(left, opaqueRight), {"-interlace", "PNG"}, "PNG48:");
     },
     left, opaqueRight, 2, PngHeader{20, 10, 16, 2, 1}},
    {"baseline JPEG",
     [](auto &d) { return qtFile(d, halves(left, opaqueRight, QImage::Format_RGB32), "jpeg"); }, left,
     opaqueRight, 12},
    {"progressive JPEG",
     [](auto &d) { return qtFile(d, halves(left, opaqueRight, QImage::Format_RGB32), "jpeg", true); }, left,
     opaqueRight, 12},
    {"greyscale JPEG",
     [](auto &d) { return qtFile(d, halves(greyLeft, opaqueGreyRight, QImage::Format_Grayscale8), "jpeg"); },
     greyLeft, opaqueGreyRight, 12},
};

// Uses a check that does not stop the test, so a wrong left half does not hide what happened to
// the right half.
void expectPixel(const QImage &image, int x, int y, QColor expected, int tolerance, const char *what) {
    const QColor actual = Fixtures::pixel(image, x, y);
    EXPECT_TRUE(Fixtures::near(actual, expected, tolerance))
        << what << " at (" << x << ", " << y << "): got " << actual.name(QColor::HexArgb).toStdString()
        << ", expected " << expected.name(QColor::HexArgb).toStdString();
}

// Passes only if the operation throws ImageFileError with the expected case. The failure after the
// call is reached only when nothing was thrown; exceptions of other types are left to end the
// test.
template <typename F> void expectFailure(F &&operation, ImageFileError::Case expected) {
    try {
        operation();
        ADD_FAILURE() << "no ImageFileError was thrown";
    } catch (const ImageFileError &error) {
        EXPECT_EQ(error.errorCase(), expected);
        // Compared with a freshly made error of the same case, so the description may depend on
        // the case alone and carry no path or decoder message.
        EXPECT_EQ(error.description(), ImageFileError(expected).description());
    }
}

} // namespace

// expectFailure compares descriptions only with each other, so this is the test that ties each
// case to its actual wording.
TEST(ImageFile, ErrorDescriptions) {
    EXPECT_EQ(ImageFileError(ImageFileError::Case::cannotDecode).description(),
              QStringLiteral("画像を読み込めませんでした（PNG / JPEG のみ対応）"));
    EXPECT_EQ(ImageFileError(ImageFileError::Case::cannotWrite).description(),
              QStringLiteral("PNG の書き出しに失敗しました"));
    EXPECT_EQ(ImageFileError(ImageFileError::Case::cannotWrite),
              ImageFileError(ImageFileError::Case::cannotWrite));
    EXPECT_FALSE(ImageFileError(ImageFileError::Case::cannotWrite) ==
                 ImageFileError(ImageFileError::Case::cannotDecode));
}

TEST(ImageFile, LoadsEveryPromisedVariantFromFileAndBytes) {
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        QTemporaryDir dir;
        const QString path = variant.make(dir);
        // The bytes are read back from the fixture itself, so the loader for files and the one for
        // bytes are given exactly the same input.
        const QByteArray bytes = readAll(path);
        if (variant.header) {
            const std::optional<PngHeader> header = pngHeader(bytes);
            // Must stop the test here, because the checks below dereference the header.
            ASSERT_TRUE(header) << "fixture is not a PNG";
            EXPECT_EQ(header->bitDepth, variant.header->bitDepth) << "fixture bit depth";
            EXPECT_EQ(header->colorType, variant.header->colorType) << "fixture colour type";
            EXPECT_EQ(header->interlace, variant.header->interlace) << "fixture interlacing";
        }
        // The row's name decides this check: a progressive JPEG row whose name starts otherwise
        // would no longer be checked for being progressive.
        if (QByteArray(variant.name).startsWith("progressive")) {
            EXPECT_TRUE(isProgressiveJpeg(bytes)) << "fixture is not progressive";
        }

        for (const QImage &image : {ImageFile::load(path), ImageFile::load(bytes)}) {
            ASSERT_EQ(image.size(), QSize(20, 10));
            // Columns 2 and 17 keep clear of the seam at column 10. JPEG works in blocks of 8
            // pixels, and the one covering columns 8 to 15 holds both colours, so its pixels may
            // be off by more than the tolerance.
            expectPixel(image, 2, 5, variant.expectedLeft, variant.tolerance, "left half");
            expectPixel(image, 17, 5, variant.expectedRight, variant.tolerance, "right half");
        }
    }
}

// Bytes in memory are walked a block at a time as a file is read: a picture longer than a block
// is taken, with bytes after its end or without, and refused, as the file it came from is.
TEST(ImageFile, LoadsBytesAsTheFileTheyCameFromPastOneReadingBlock) {
    // Noise hardly compresses: 1100 x 1100 pixels of 4 bytes are 4,840,000 bytes, and the PNG
    // stays above the 4,194,304 required below. A flat picture of this size would shrink far under
    // it. The fixed seed gives the same picture on every run.
    QImage noise(1100, 1100, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    const QByteArray png = encoded(noise, "png");
    ASSERT_GT(png.size(), 4 * 1024 * 1024) << "the fixture fits in one block";
    QByteArray wrongEnd = png;
    // A PNG closes with the checksum of its end chunk, so flipping the lowest bit of the last byte
    // spoils that checksum and leaves the length and all the image data as they were.
    wrongEnd[wrongEnd.size() - 1] = char(wrongEnd.back() ^ 1);
    const struct {
        const char *name;
        QByteArray png;
        bool taken;
    } cases[] = {
        {"whole", png, true},
        {"bytes after its end", png + QByteArray(5 * 1024 * 1024, 'x'), true},
        {"end chunk's checksum wrong", wrongEnd, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir.filePath(QStringLiteral("big.png")), c.png);
        if (!c.taken) {
            expectFailure([&] { ImageFile::load(path); }, ImageFileError::Case::cannotDecode);
            expectFailure([&] { ImageFile::load(c.png); }, ImageFileError::Case::cannotDecode);
            // The alpha loader has to refuse the same bytes, so damage after the image data cannot
            // slip through by asking for alpha alone.
            expectFailure([&] { ImageFile::loadAlpha(c.png); }, ImageFileError::Case::cannotDecode);
            continue;
        }
        const QImage fromFile = ImageFile::load(path);
        // Compared exactly, alpha included, since PNG is lossless. It also fixes the format,
        // because QImage counts images of different formats as unequal.
        EXPECT_EQ(fromFile, noise);
        EXPECT_EQ(ImageFile::load(c.png), fromFile);
        EXPECT_EQ(ImageFile::loadAlpha(c.png), fromFile.convertToFormat(QImage::Format_Alpha8));
    }
}

TEST(ImageFile, StatesTheSizeQtsReaderStatesWithoutDecoding) {
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        QTemporaryDir dir;
        const QString path = variant.make(dir);
        EXPECT_EQ(ImageFile::statedSize(path), QSize(20, 10));
    }
    QTemporaryDir dir;
    const QByteArray png = encoded(halves(left, right), "png");
    const QByteArray jpeg = encoded(halves(left, opaqueRight, QImage::Format_RGB32), "jpeg");
    // Segments before the frame header that take more than one block of reading.
    QByteArray comments;
    // One comment segment is the marker ff fe, the length ff fe and the text. The length, 65534,
    // counts its own two bytes, which leaves 65532 for the text. Each segment takes 65536 bytes,
    // so the three put 196,608 bytes before the frame header.
    for (int i = 0; i < 3; ++i)
        comments += QByteArray("\xff\xfe\xff\xfe", 4) + QByteArray(65532, 'c');
    // The commented JPEG must stay first, as files[0] is checked again after the loop. Its
    // comments go in after the first two bytes, the start-of-image marker, which has to remain at
    // the front.
    const QString files[] = {
        writeBytes(dir.filePath(QStringLiteral("commented.jpg")), jpeg.left(2) + comments + jpeg.mid(2)),
        writeBytes(dir.filePath(QStringLiteral("picture.tiff")), encoded(halves(left, right), "tiff")),
        writeBytes(dir.filePath(QStringLiteral("picture.bmp")), encoded(halves(left, right), "bmp")),
        writeBytes(dir.filePath(QStringLiteral("notes.png")), "just some text\n"),
        writeBytes(dir.filePath(QStringLiteral("empty.png")), QByteArray()),
        writeBytes(dir.filePath(QStringLiteral("cut-header.png")), png.left(30)),
        writeBytes(dir.filePath(QStringLiteral("cut-header.jpg")), jpeg.left(100)),
        dir.filePath(QStringLiteral("missing.png")),
        dir.path(),
    };
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        // Qt's answer is the expected value even for files it cannot size, so statedSize must
        // return the same invalid size for these and not throw.
        EXPECT_EQ(ImageFile::statedSize(path), QImageReader(path).size());
    }
    // The loop would also pass if both readers gave an invalid size; this makes sure the long run
    // of comments was really read past.
    EXPECT_EQ(ImageFile::statedSize(files[0]), QSize(20, 10));
    // Qt's reader also wants the chunks up to the image data; the header alone states the size.
    const QString cut = writeBytes(dir.filePath(QStringLiteral("only-the-header.png")), png.left(40));
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes hold the whole header and 7
    // bytes of what follows. The cut-header.png above, with 30 bytes, ends inside the header
    // chunk's checksum.
    EXPECT_EQ(ImageFile::statedSize(cut), QSize(20, 10));
    // A header stating more than the decode limit states nothing: no caller may plan with it.
    const QString huge = writeBytes(dir.filePath(QStringLiteral("huge.png")), withPngSize(png, 16384, 8193));
    EXPECT_FALSE(ImageFile::statedSize(huge).isValid());
}

TEST(ImageFile, KeepsTheStoredColourSpace) {
    QImage p3 = halves(left, right);
    // setColorSpace only labels the picture and leaves the pixel values alone. The loaded pixel
    // must therefore match with tolerance 0; a conversion to sRGB on loading would change it.
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QTemporaryDir dir;
    const QImage loaded = ImageFile::load(Fixtures::save(p3, dir.filePath(QStringLiteral("p3.png"))));
    EXPECT_EQ(loaded.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    expectPixel(loaded, 2, 5, left, 0, "unconverted pixel");
}

TEST(ImageFile, RefusesWhatIsNotAnImage) {
    QTemporaryDir dir;
    const QString text = writeBytes(dir.filePath(QStringLiteral("notes.png")), "just some text\nline two\n");
    const QString empty = writeBytes(dir.filePath(QStringLiteral("empty.png")), QByteArray());
    const QByteArray png = encoded(halves(left, right), "png");
    const QString truncated = writeBytes(dir.filePath(QStringLiteral("truncated.png")), png.left(30));
    const QByteArray jpeg = encoded(halves(left, opaqueRight, QImage::Format_RGB32), "jpeg");
    // Dropping 40 bytes removes the end of the scan along with the end marker. The marker ff d9 is
    // then put back, so the file ends as a JPEG should and only the missing picture data gives it
    // away.
    const QString cutJpeg = writeBytes(dir.filePath(QStringLiteral("cut.jpg")),
                                       jpeg.left(jpeg.size() - 40) + QByteArray("\xff\xd9", 2));
    for (const QString &path :
         {text, empty, truncated, cutJpeg, dir.filePath(QStringLiteral("missing.png")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        expectFailure([&] { ImageFile::load(path); }, ImageFileError::Case::cannotDecode);
        EXPECT_EQ(ImageFile::thumbnail(path, 200), std::nullopt);
    }
    expectFailure([] { ImageFile::load(QByteArray()); }, ImageFileError::Case::cannotDecode);
    expectFailure([] { ImageFile::load(QByteArray("GIF89a garbage")); }, ImageFileError::Case::cannotDecode);
}

TEST(ImageFile, RefusesImagesLargerThanTheDecodeLimit) {
    // 16384 x 8193 pixels of 4 bytes is just over 512 MiB; the header alone must be enough to refuse.
    const QByteArray huge = withPngSize(encoded(halves(left, right), "png"), 16384, 8193);
    expectFailure([&] { ImageFile::load(huge); }, ImageFileError::Case::cannotDecode);
    QTemporaryDir dir;
    EXPECT_EQ(ImageFile::thumbnail(writeBytes(dir.filePath(QStringLiteral("huge.png")), huge), 200),
              std::nullopt);
}

TEST(ImageFile, RefusesPngsWhoseChunksPassTheirBoundsAndReadsOrdinaryOnes) {
    const QByteArray png = encoded(halves(left, right), "png");
    // The length of 8 is passed explicitly because the keyword ends in a zero byte, at which a
    // plain C string would stop. The text after it is 5 MiB of real data.
    const QByteArray big = pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(5 * 1024 * 1024, 'a'));
    const QByteArray ordinary = pngChunk("tEXt", "Comment\0a screenshot");
    QTemporaryDir dir;
    for (const QByteArray &bomb :
         {withPngChunk(png, big), withPngChunk(png, pngChunk("eXIf", "MM", 50000000))}) {
        expectFailure([&] { ImageFile::load(bomb); }, ImageFileError::Case::cannotDecode);
        const QString path = writeBytes(dir.filePath(QStringLiteral("bomb.png")), bomb);
        expectFailure([&] { ImageFile::load(path); }, ImageFileError::Case::cannotDecode);
        EXPECT_EQ(ImageFile::thumbnail(path, 200), std::nullopt);
    }
    const QString path =
        writeBytes(dir.filePath(QStringLiteral("ordinary.png")), withPngChunk(png, ordinary));
    // The counterpart to the refusals: a text chunk as such must not cost a picture its loading or
    // its thumbnail.
    EXPECT_EQ(ImageFile::load(path).size(), QSize(20, 10));
    EXPECT_TRUE(ImageFile::thumbnail(path, 200));
}

TEST(ImageFile, ThumbnailLimitsTheLongerSide) {
    QTemporaryDir dir;
    const QString path = Fixtures::save(Fixtures::bands(QSize(1000, 2000), {Qt::red, Qt::blue}),
                                        dir.filePath(QStringLiteral("tall.png")));
    const std::optional<QImage> thumbnail = ImageFile::thumbnail(path, 200);
    ASSERT_TRUE(thumbnail);
    // The longer side goes from 2000 to 200, a tenth, so 1000 becomes 100. The bands then meet at
    // row 100, far from the sampled rows 20 and 180.
    EXPECT_EQ(thumbnail->size(), QSize(100, 200));
    expectPixel(*thumbnail, 50, 20, Qt::red, 2, "top band");
    expectPixel(*thumbnail, 50, 180, Qt::blue, 2, "bottom band");
    // A limit of 0 leaves no size to scale to, and the answer is no thumbnail, not an empty image.
    EXPECT_EQ(ImageFile::thumbnail(path, 0), std::nullopt);
}

TEST(ImageFile, ThumbnailKeepsTheColoursOfPaletteImages) {
    // A flat colour below a transparent band, stored with a palette as optimised bezels often are.
    const QColor blueish(40, 160, 220);
    QImage flat(1000, 1000, QImage::Format_Indexed8);
    flat.setColorTable({blueish.rgba(), qRgba(0, 0, 0, 0)});
    flat.fill(0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 1000; ++x)
            flat.setPixel(x, y, 1);
    QTemporaryDir dir;
    const std::optional<QImage> thumbnail =
        ImageFile::thumbnail(Fixtures::save(flat, dir.filePath(QStringLiteral("palette.png"))), 200);
    ASSERT_TRUE(thumbnail);
    ASSERT_EQ(thumbnail->size(), QSize(200, 200));
    // Checks a run of 20 neighbours, because scaling that dithers to a palette could hit the right
    // colour in one pixel and miss it in the next.
    for (int x = 40; x < 60; ++x)
        expectPixel(*thumbnail, x, 100, blueish, 2, "flat colour");
    // The 100 transparent rows shrink to a fifth, rows 0 to 19 of the thumbnail, so row 5 lies
    // well inside the band.
    EXPECT_EQ(qAlpha(thumbnail->pixel(100, 5)), 0) << "transparent band";
}

TEST(ImageFile, OrientationTagIsAppliedByThumbnailOnly) {
    // Stored 40 x 20, left half red, right half blue; tag 6 asks for a quarter turn clockwise,
    // so upright it is 20 x 40 with red on top.
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            stored.setPixelColor(x, y, Qt::red);
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath(QStringLiteral("tagged.jpg")),
                                    withExifOrientation(encoded(stored, "jpeg"), 6));

    const QImage loaded = ImageFile::load(path);
    ASSERT_EQ(loaded.size(), QSize(40, 20)) << "load must not apply the orientation tag";
    expectPixel(loaded, 5, 10, Qt::red, 12, "stored left");

    // The longer side is already 40, so nothing is scaled and the change from 40 x 20 to 20 x 40
    // can only come from the turn.
    const std::optional<QImage> thumbnail = ImageFile::thumbnail(path, 40);
    ASSERT_TRUE(thumbnail);
    ASSERT_EQ(thumbnail->size(), QSize(20, 40)) << "thumbnail must come back upright";
    expectPixel(*thumbnail, 10, 5, Qt::red, 12, "upright top");
    expectPixel(*thumbnail, 10, 35, Qt::blue, 12, "upright bottom");
}

TEST(ImageFile, WritesEightBitSrgbPngWithAlphaOnlyWhenNeeded) {
    struct Case {
        const char *name;
        QImage image;
        int colorType;
    };
    // The number is the PNG colour type expected in the file: 6 is RGBA, 2 is RGB. The greyscale
    // picture expects 2 as well, so grey input is written as RGB and not as a grey PNG.
    const Case cases[] = {
        {"premultiplied with alpha", halves(left, right, QImage::Format_ARGB32_Premultiplied), 6},
        {"opaque RGB32", halves(left, opaqueRight, QImage::Format_RGB32), 2},
        {"16-bit with alpha", halves(left, right, QImage::Format_RGBA64), 6},
        {"greyscale", halves(greyLeft, opaqueGreyRight, QImage::Format_Grayscale8), 2},
        {"photo", photoLike(QSize(301, 77)), 2},
        {"photo with alpha", photoLike(QSize(64, 300), 7, true), 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.png"));
        ImageFile::writePNG(c.image, path);
        const QByteArray bytes = readAll(path);
        const std::optional<PngHeader> header = pngHeader(bytes);
        ASSERT_TRUE(header) << "not a PNG";
        EXPECT_EQ(header->width, c.image.width());
        EXPECT_EQ(header->height, c.image.height());
        EXPECT_EQ(header->bitDepth, 8);
        EXPECT_EQ(header->colorType, c.colorType);
        EXPECT_TRUE(pngChunks(bytes).contains(QStringLiteral("sRGB"))) << "no sRGB chunk";

        // PNG stores colour that is not multiplied by alpha, at 8 bits a channel here. Converting
        // the source to ARGB32 first puts premultiplied and 16-bit input through the same rounding
        // before the comparison.
        const QByteArray expected = rgba(c.image.convertToFormat(QImage::Format_ARGB32));
        // Read back with Qt directly and not with ImageFile::load, so an error shared by the
        // project's own reader and writer cannot cancel out. pngcheck and ImageMagick give further
        // independent readings below.
        const QImage readBack = QImage(path);
        ASSERT_FALSE(readBack.isNull()) << "Qt cannot read the file";
        EXPECT_EQ(readBack.hasAlphaChannel(), c.colorType == 6);
        // The comparison sits inside EXPECT_TRUE so that a failure prints the short message and
        // not both pixel buffers.
        EXPECT_TRUE(rgba(readBack) == expected) << "Qt reads other pixels";
        EXPECT_TRUE(run(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path}))
            << "pngcheck rejects the file";
        EXPECT_TRUE(magickRgba(path) == expected) << "ImageMagick reads other pixels";
    }
}

TEST(ImageFile, WritesPngWhateverTheSuffix) {
    QTemporaryDir dir;
    // Qt chooses a format from the suffix when it is given none, so photo.jpg would turn into a
    // JPEG and plain would have no format at all.
    for (const QString &name :
         {QStringLiteral("upper.PNG"), QStringLiteral("photo.jpg"), QStringLiteral("plain")}) {
        const QString path = dir.filePath(name);
        ImageFile::writePNG(halves(left, right), path);
        EXPECT_TRUE(pngHeader(readAll(path))) << name.toStdString() << " is not a PNG";
    }
}

TEST(ImageFile, ReplacesAnExistingFileAndKeepsItWhenWritingFails) {
    QTemporaryDir dir;
    const QString path = writeBytes(dir.filePath(QStringLiteral("out.png")), "old contents");
    ImageFile::writePNG(halves(left, right), path);
    EXPECT_EQ(QImage(path).size(), QSize(20, 10)) << "the old file was not replaced";

    const QByteArray written = readAll(path);
    // A null image is what makes this write fail; the path itself is writable, as the write just
    // before it shows.
    expectFailure([&] { ImageFile::writePNG(QImage(), path); }, ImageFileError::Case::cannotWrite);
    EXPECT_EQ(readAll(path), written) << "a failed write touched the existing file";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.png")})
        << "a failed write left files behind";
}

TEST(ImageFile, WriteFailsWhereNoFileCanBeMade) {
    QTemporaryDir dir;
    // Two different obstacles: the folder that should hold the file does not exist, and the path
    // is itself a folder.
    for (const QString &path : {dir.filePath(QStringLiteral("missing/out.png")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        expectFailure([&] { ImageFile::writePNG(halves(left, right), path); },
                      ImageFileError::Case::cannotWrite);
    }
    // The writer must not create missing folders on the way to its failure.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

// The file is put in place on a thread of its own; what stops that is reported by the future, and
// leaves neither the picture nor its temporary file behind.
TEST(ImageFile, CommittingWritesTheFileAndReportsAFailureToPutItInPlace) {
    QTemporaryDir dir;
    const QImage picture = halves(left, right);
    const QString path = dir.filePath(QStringLiteral("out.png"));
    // get waits until the file is in place and would rethrow a failure, so the file can be read
    // straight afterwards.
    ImageFile::writePNGCommitting(
        picture, [](int, int) {}, path)
        .get();
    EXPECT_TRUE(rgba(QImage(path)) == rgba(picture.convertToFormat(QImage::Format_ARGB32)));

    // A folder with a file in it takes the file's name while the picture is written.
    const QString taken = dir.filePath(QStringLiteral("taken.png"));
    std::future<void> commit = ImageFile::writePNGCommitting(
        picture,
        [&](int, int) {
            // The callback may run many times while the picture is written; only the first call
            // finds the name free and makes the folder. The file inside keeps the folder from
            // being removed as an empty one to make room.
            if (!QFileInfo::exists(taken)) {
                QDir(dir.path()).mkdir(QStringLiteral("taken.png"));
                writeBytes(taken + QStringLiteral("/inside"), "kept");
            }
        },
        taken);
    // The failure has to come out of the future. The call that returned it stands outside
    // expectFailure, so an exception thrown there would fail the test.
    expectFailure([&] { commit.get(); }, ImageFileError::Case::cannotWrite);
    EXPECT_TRUE(QFileInfo(taken).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.png")})
        << "the temporary file was left behind";
}
