// SPDX-License-Identifier: MIT
#include "png_encoder.h"

#include "imaging_fixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ImagingFixtures;

namespace {

QImage decoded(const QByteArray &png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// The filtered rows inside the IDAT chunks, inflated.
QByteArray inflatedRows(const QByteArray &png) {
    QByteArray stream;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + qsizetype(length);
    }
    // qUncompress reads a zlib stream behind a big-endian length of the result.
    QByteArray sized(4, Qt::Uninitialized);
    qToBigEndian(quint32(256u * 1024 * 1024), sized.data());
    return qUncompress(sized + stream);
}

QString saved(const QTemporaryDir &dir, const QByteArray &png) {
    QFile file(dir.filePath(QStringLiteral("encoded.png")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    return file.fileName();
}

void expectReadBackEverywhere(const QImage &image, const QByteArray &png, const std::string &what) {
    SCOPED_TRACE(what);
    const QByteArray expected = rgba(image.convertToFormat(QImage::Format_ARGB32));
    const QImage qt = decoded(png);
    ASSERT_EQ(qt.size(), image.size()) << "Qt cannot read the file";
    EXPECT_TRUE(rgba(qt) == expected) << "Qt reads other pixels";
    QTemporaryDir dir;
    const QString path = saved(dir, png);
    EXPECT_TRUE(run(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path})) << "pngcheck rejects the file";
    EXPECT_TRUE(magickRgba(path) == expected) << "ImageMagick reads other pixels";
}

} // namespace

TEST(PngEncoder, ManyBandsJoinIntoOneValidStream) {
    // Large enough to be cut into many bands; odd sizes so no band or row lines up neatly.
    const QImage photo = photoLike(QSize(1501, 1203), 3);
    expectReadBackEverywhere(photo, PngEncoder::encode(photo), "photo");
    const QImage translucent = photoLike(QSize(777, 2001), 5, true).convertToFormat(QImage::Format_ARGB32);
    expectReadBackEverywhere(translucent, PngEncoder::encode(translucent), "photo with alpha");
    QImage flat(1800, 900, QImage::Format_RGB32);
    flat.fill(QColor(10, 200, 30));
    expectReadBackEverywhere(flat, PngEncoder::encode(flat), "flat colour");
    // Photographic bands and flat ones are deflated with different settings; the streams still
    // continue one another where they meet.
    QImage mixed = photoLike(QSize(1200, 1600), 7);
    for (int y = 400; y < 1200; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(mixed.scanLine(y)), mixed.width(), qRgb(240, 240, 245));
    expectReadBackEverywhere(mixed, PngEncoder::encode(mixed), "photo around a flat middle");
}

TEST(PngEncoder, TinyAndThinImages) {
    for (const QSize size : {QSize(1, 1), QSize(1, 3000), QSize(5000, 1), QSize(2, 2)}) {
        const QImage image = photoLike(size, 11, true);
        expectReadBackEverywhere(image, PngEncoder::encode(image),
                                 std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
}

TEST(PngEncoder, PremultipliedPixelsAreWrittenStraight) {
    // Every alpha and a spread of colours: what Qt itself makes of them when it un-premultiplies.
    QImage image(256, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgba(y * 4, 255 - y * 4, (x * 7) % 256, x));
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage back = decoded(PngEncoder::encode(premultiplied));
    EXPECT_TRUE(rgba(back) == rgba(premultiplied.convertToFormat(QImage::Format_ARGB32)));
}

TEST(PngEncoder, EveryPixelLayoutIsWrittenAsItsEightBitPixels) {
    const QImage translucent = photoLike(QSize(97, 61), 13, true);
    const QImage opaque = photoLike(QSize(97, 61), 13);
    const struct {
        const char *name;
        QImage image;
        int colorType;
    } cases[] = {
        {"palette with transparency", translucent.convertToFormat(QImage::Format_Indexed8), 6},
        {"opaque palette", opaque.convertToFormat(QImage::Format_Indexed8), 2},
        {"one bit", opaque.convertToFormat(QImage::Format_Mono), 2},
        {"8-bit grey", opaque.convertToFormat(QImage::Format_Grayscale8), 2},
        {"16-bit grey", opaque.convertToFormat(QImage::Format_Grayscale16), 2},
        {"16-bit RGBA", translucent.convertToFormat(QImage::Format_RGBA64), 6},
        {"16-bit premultiplied RGBA", translucent.convertToFormat(QImage::Format_RGBA64_Premultiplied), 6},
        {"16-bit RGB", opaque.convertToFormat(QImage::Format_RGBX64), 2},
        {"packed RGB", opaque.convertToFormat(QImage::Format_RGB888), 2},
        {"premultiplied RGBA bytes", translucent.convertToFormat(QImage::Format_RGBA8888_Premultiplied), 6},
        {"RGB32", opaque, 2},
        {"ARGB32", translucent, 6},
        {"ARGB32 premultiplied", translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied), 6},
    };
    for (const auto &c : cases) {
        const QByteArray png = PngEncoder::encode(c.image);
        const std::optional<PngHeader> header = pngHeader(png);
        ASSERT_TRUE(header) << c.name << ": not a PNG";
        EXPECT_EQ(header->bitDepth, 8) << c.name;
        EXPECT_EQ(header->colorType, c.colorType) << c.name << ": alpha channel written wrongly";
        expectReadBackEverywhere(c.image, png, c.name);
    }
}

// The file handed out while it is made is the file made in memory, in the same order, one piece
// at a time; from a band that cannot be painted on, nothing more is handed out.
TEST(PngEncoder, StreamedFileIsTheFileMadeInMemory) {
    const QImage image = photoLike(QSize(1501, 1203), 5);
    const QByteArray whole = PngEncoder::encode(image);
    ASSERT_GT(pngChunks(whole).count(QStringLiteral("IDAT")), 4) << "fixture: several bands";
    QByteArray streamed;
    std::atomic<int> writing{0};
    bool overlapped = false;
    const PngEncoder::ByteSink sink = [&](QByteArrayView bytes) {
        if (writing++ > 0)
            overlapped = true;
        streamed.append(bytes);
        --writing;
    };
    EXPECT_TRUE(PngEncoder::encode(
        image, [](int, int) {}, sink));
    EXPECT_FALSE(overlapped) << "two pieces were handed out at once";
    EXPECT_TRUE(streamed == whole);

    streamed.clear();
    QImage surface(image.size(), image.format());
    // Painted through its pixels, as a composition paints: the encoder holds a copy of the image.
    uchar *const pixels = surface.bits();
    const auto failing = [&](int first, int last) {
        if (first <= 900 && 900 < last)
            throw std::runtime_error("band below row 900");
        std::memcpy(pixels + qsizetype(first) * surface.bytesPerLine(), image.constScanLine(first),
                    size_t(qsizetype(last - first) * image.bytesPerLine()));
    };
    EXPECT_THROW(PngEncoder::encode(surface, failing, sink), std::runtime_error);
    EXPECT_TRUE(whole.startsWith(streamed)) << "the bands handed out differ";
    EXPECT_LT(pngChunks(streamed).count(QStringLiteral("IDAT")),
              pngChunks(whole).count(QStringLiteral("IDAT")))
        << "the failing band or one below it was handed out";
}

TEST(PngEncoder, EncodesRunningAtOnceGiveTheSameFile) {
    // Each encode spreads its bands over all cores; several at once must not share any state.
    const QImage image = photoLike(QSize(1501, 1203), 3, true);
    const QByteArray alone = PngEncoder::encode(image);
    std::vector<QByteArray> results(6);
    std::vector<std::thread> threads;
    for (QByteArray &result : results)
        threads.emplace_back([&image, &result] { result = PngEncoder::encode(image); });
    for (std::thread &thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_TRUE(results[i] == alone) << "encode " << i << " running alongside others differs";
}

// Photographic rows are run-length coded unless matching finds more: a noise texture repeated
// across each row (exact repeats, 192 bytes apart) must keep its matches. Run-length coded, the
// tiled picture comes out as large as noise that never repeats.
TEST(PngEncoder, RepeatsInPhotographicRowsAreStillMatched) {
    const QImage tile = photoLike(QSize(64, 64), 21);
    QImage tiled(1200, 400, QImage::Format_RGB32);
    for (int y = 0; y < tiled.height(); ++y)
        for (int x = 0; x < tiled.width(); ++x)
            tiled.setPixel(x, y, tile.pixel(x % 64, y % 64));
    const QImage noise = photoLike(tiled.size(), 22);
    const QByteArray tiledFile = PngEncoder::encode(tiled), noiseFile = PngEncoder::encode(noise);
    EXPECT_LT(tiledFile.size() * 4, noiseFile.size());
    expectReadBackEverywhere(tiled, tiledFile, "tiled");
}

TEST(PngEncoder, RowsLikeTheOneAboveAreFilteredUp) {
    // Every row is the same ramp: the first compresses best as differences to the left, every
    // later one as differences to the row above (all zeros).
    QImage image(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixel(x, y, qRgb((x * 3) % 256, (x * 5) % 256, (x * 7) % 256));
    const QByteArray rows = inflatedRows(PngEncoder::encode(image));
    const qsizetype stride = 1 + 300 * 3;
    ASSERT_EQ(rows.size(), stride * 40);
    EXPECT_EQ(int(rows[0]), 1) << "first row should use the Sub filter";
    for (int y = 1; y < 40; ++y)
        EXPECT_EQ(int(rows[y * stride]), 2) << "row " << y << " should use the Up filter";
}

// Each row takes the filter whose bytes, read as signed distances from zero, sum least (the first
// of equals), over rows long enough to need several partial sums and bytes of every value.
TEST(PngEncoder, EachRowTakesItsCheapestFilter) {
    QImage extremes(257, 6, QImage::Format_ARGB32); // rows of 0 and 128, whose distances are the largest
    for (int y = 0; y < extremes.height(); ++y)
        for (int x = 0; x < extremes.width(); ++x) {
            const int v = (x + y) % 2 * 128;
            extremes.setPixel(x, y, qRgba(v, 128 - v, v, 128 + v / 2));
        }
    const struct {
        const char *what;
        QImage image;
    } cases[] = {
        {"opaque noise", photoLike(QSize(701, 9), 4)},
        {"translucent noise", photoLike(QSize(301, 9), 5, true).convertToFormat(QImage::Format_ARGB32)},
        {"largest distances", extremes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int bpp = c.image.hasAlphaChannel() ? 4 : 3;
        QByteArray pixels;
        const QByteArray straight = rgba(c.image.convertToFormat(QImage::Format_ARGB32));
        for (qsizetype i = 0; i < straight.size(); i += 4)
            pixels.append(straight.constData() + i, bpp);
        const qsizetype n = qsizetype(c.image.width()) * bpp;
        const QByteArray rows = inflatedRows(PngEncoder::encode(c.image));
        ASSERT_EQ(rows.size(), (n + 1) * c.image.height());
        const QByteArray zeros(n, 0);
        for (int y = 0; y < c.image.height(); ++y) {
            const auto *row = reinterpret_cast<const uchar *>(pixels.constData() + y * n);
            const auto *up = y ? row - n : reinterpret_cast<const uchar *>(zeros.constData());
            unsigned best = UINT_MAX;
            int expected = 0;
            QByteArray expectedBytes;
            for (int filter = 0; filter < 5; ++filter) {
                QByteArray bytes(n, Qt::Uninitialized);
                unsigned cost = 0;
                for (qsizetype i = 0; i < n; ++i) {
                    const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], cc = i >= bpp ? up[i - bpp] : 0;
                    const int p = a + b - cc, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - cc);
                    const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : cc;
                    const int predictions[5] = {0, a, b, (a + b) / 2, paeth};
                    const auto v = uchar(row[i] - predictions[filter]);
                    bytes[i] = char(v);
                    cost += v < 128 ? v : 256 - v;
                }
                if (cost < best) {
                    best = cost;
                    expected = filter;
                    expectedBytes = bytes;
                }
            }
            const qsizetype at = y * (n + 1);
            EXPECT_EQ(int(uchar(rows[at])), expected) << "row " << y;
            EXPECT_TRUE(rows.mid(at + 1, n) == expectedBytes) << "row " << y;
        }
    }
}

TEST(PngEncoder, TagsTheColourSpace) {
    QImage srgb = photoLike(QSize(20, 20));
    srgb.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const QByteArray tagged = PngEncoder::encode(srgb);
    EXPECT_TRUE(pngChunks(tagged).contains(QStringLiteral("sRGB")));
    EXPECT_EQ(decoded(tagged).colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_TRUE(pngChunks(PngEncoder::encode(photoLike(QSize(20, 20)))).contains(QStringLiteral("sRGB")))
        << "an image without a colour space is drawn as sRGB";

    QImage p3 = photoLike(QSize(20, 20));
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QByteArray embedded = PngEncoder::encode(p3);
    EXPECT_TRUE(pngChunks(embedded).contains(QStringLiteral("iCCP")));
    EXPECT_FALSE(pngChunks(embedded).contains(QStringLiteral("sRGB")));
    EXPECT_EQ(decoded(embedded).colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
    QTemporaryDir dir;
    EXPECT_TRUE(run(QStringLiteral("pngcheck"), {QStringLiteral("-q"), saved(dir, embedded)}));
}

TEST(PngEncoder, NullImageGivesNothing) {
    EXPECT_TRUE(PngEncoder::encode(QImage()).isEmpty());
}
