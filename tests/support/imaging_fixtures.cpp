// SPDX-License-Identifier: MIT
#include "imaging_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace ImagingFixtures {

namespace {

// Builds and inspects PNG and JPEG files at the byte level, and turns images into plain RGBA bytes
// that tests can compare. The PNG helpers share one layout: an 8-byte signature, then chunks of
// length, type, data and CRC, which they walk by adding each chunk's length to the offset.
// pngChunk() makes a chunk and withPngChunk() puts it into a file, while withPngSize() patches the
// header in place. rgba() and magickRgba() return the same byte layout, so Qt's reading of a
// picture can be checked against ImageMagick's.
constexpr int signatureLength = 8;

// The bit-by-bit CRC-32 that PNG uses: it starts from all ones and is inverted at the end. When
// the lowest bit is set, 0u - 1u gives a mask of all ones and the polynomial is mixed in;
// otherwise the mask is zero and only the shift happens.
quint32 crc32(const QByteArray &bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
}

void putBigEndian32(QByteArray &bytes, qsizetype at, quint32 value) {
    qToBigEndian(value, reinterpret_cast<uchar *>(bytes.data()) + at);
}

} // namespace

std::optional<PngHeader> pngHeader(const QByteArray &png) {
    // The header needs 29 bytes: 8 of signature, 8 of chunk length and type, 13 of IHDR data. The
    // type sits at 12, after the signature and the 4-byte length. Neither the signature nor the
    // CRC is checked.
    if (png.size() < signatureLength + 8 + 13 || png.mid(12, 4) != "IHDR")
        return std::nullopt;
    const qsizetype data = signatureLength + 8;
    // Within the data, width is at 0, height at 4, bit depth at 8, colour type at 9 and interlace
    // at 12; the compression and filter bytes at 10 and 11 are skipped.
    return PngHeader{int(bigEndian32(png, data)), int(bigEndian32(png, data + 4)), quint8(png[data + 8]),
                     quint8(png[data + 9]), quint8(png[data + 12])};
}

QStringList pngChunks(const QByteArray &png) {
    QStringList names;
    // Eight bytes must remain so that length and type can both be read. A chunk whose length runs
    // past the end is still listed, and then the loop stops.
    for (qsizetype at = signatureLength; at + 8 <= png.size();) {
        const quint32 length = bigEndian32(png, at);
        names.append(QString::fromLatin1(png.mid(at + 4, 4)));
        // 12 covers the length, type and CRC fields, which the declared length leaves out: an IHDR
        // with 13 data bytes takes 25, so the next chunk starts at 33.
        at += 12 + qsizetype(length);
    }
    return names;
}

QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height) {
    QByteArray patched = png;
    // Expects a PNG that begins with a complete IHDR chunk; nothing here checks that.
    putBigEndian32(patched, signatureLength + 8, width);
    putBigEndian32(patched, signatureLength + 12, height);
    // Must follow both size writes, since the CRC at offset 29 covers the 17 bytes of type and
    // data from offset 12.
    putBigEndian32(patched, signatureLength + 8 + 13, crc32(patched.mid(signatureLength + 4, 4 + 13)));
    return patched;
}

QByteArray pngChunk(const char *type, const QByteArray &data, std::optional<quint32> declaredLength) {
    QByteArray chunk(8, '\0');
    // A false declared length changes only this field; the data and the CRC still follow the real
    // bytes.
    putBigEndian32(chunk, 0, declaredLength.value_or(quint32(data.size())));
    chunk.replace(4, 4, type, 4);
    chunk += data;
    chunk += QByteArray(4, '\0');
    // The CRC covers type and data, not the length field. With 13 data bytes the chunk is 25 long,
    // and the CRC at 21 is taken over the 17 bytes from 4.
    putBigEndian32(chunk, chunk.size() - 4, crc32(chunk.mid(4, chunk.size() - 8)));
    return chunk;
}

QByteArray withPngChunk(const QByteArray &png, const QByteArray &chunk, const char *before) {
    for (qsizetype at = signatureLength; at + 8 <= png.size();) {
        if (png.mid(at + 4, 4) == before)
            return png.left(at) + chunk + png.mid(at);
        at += 12 + qsizetype(bigEndian32(png, at));
    }
    ADD_FAILURE() << "no " << before << " chunk in the PNG";
    return png;
}

QByteArray zlibCompressed(const QByteArray &data) {
    // compressBound() gives the worst-case size, so the output fits even when the data does not
    // shrink. length goes in as the capacity and comes back as the bytes used, which the resize
    // below keeps.
    QByteArray out(qsizetype(compressBound(uLong(data.size()))), '\0');
    uLongf length = uLongf(out.size());
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                        reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    out.resize(qsizetype(length));
    return out;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation) {
    // Little-endian TIFF header and one IFD entry: tag 0x0112 (orientation), SHORT, count 1.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                   // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // tag, type, count
    // A SHORT fills the first two bytes of the four-byte value field, low byte first, so the
    // orientation is followed by three zeros.
    tiff += char(orientation);
    tiff += QByteArray(3, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 bytes of payload give
    // 34. It is written high byte first, although the TIFF data inside is little-endian.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2); // right after the start-of-image marker
}

bool isProgressiveJpeg(const QByteArray &jpeg) {
    return jpeg.contains(QByteArray("\xff\xc2", 2));
}

std::optional<QByteArray> run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " could not be started (is it installed?)";
        return std::nullopt;
    }
    // Ends the program's standard input, so one that reads it sees the end instead of waiting. The
    // wait below has no time limit.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << process.readAllStandardError().toStdString() << output.toStdString();
        return std::nullopt;
    }
    return output;
}

std::optional<QByteArray> magickRgba(const QString &path) {
    return run(QStringLiteral("convert"),
               {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("RGBA:-")});
}

QByteArray rgba(const QImage &image) {
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    for (int y = 0; y < straight.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(straight.constScanLine(y)),
                     qsizetype(straight.width()) * 4);
    return bytes;
}

QImage photoLike(QSize size, quint32 seed, bool withAlpha) {
    QImage image(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // One value from -8 to 8 shared by all three colours, so the noise changes brightness
            // more than hue. The generator is seeded, so equal arguments give the same picture.
            const int noise = int(random.bounded(17)) - 8;
            // std::max keeps a picture one pixel wide from dividing by zero; the height is treated
            // the same way below.
            const int r = std::clamp(x * 255 / std::max(1, size.width() - 1) + noise, 0, 255);
            const int g = std::clamp(y * 255 / std::max(1, size.height() - 1) + noise, 0, 255);
            // Diagonal steps eight pixels wide: at x = 100, y = 20 the base is 128 + 80 / 8 % 64 =
            // 138, before noise.
            const int b = std::clamp(128 + (x - y) / 8 % 64 + noise, 0, 255);
            const int a = withAlpha ? int((x + y) % 256) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "could not read " << path.toStdString();
    return file.readAll();
}

} // namespace ImagingFixtures
