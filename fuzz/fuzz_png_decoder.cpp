// SPDX-License-Identifier: MIT
// The PNG fast path against Qt's reader: whatever the fast path decodes, Qt's reader decodes to the
// same format, pixels, colour space, resolution and offset; the streaming decode, which inflates
// on a second thread while the rows are stored, takes and refuses the files the decode in one go
// does and gives the same picture, and the decode down to alpha its alpha; the chunk walk gives
// the same answer whether the file arrives whole or in pieces. The first byte of the input chooses
// how the rest is read (bits 1 and 2 below); the others give the steps in which the file arrives.
#include "arriving_rows.h"
#include "fuzz_support.h"
#include "png_chunks.h"
#include "png_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>
#include <array>
#include <libdeflate.h>
#include <zlib.h>

namespace {

// Small enough that a stated size never makes an iteration slow.
constexpr qint64 maxDecodedBytes = qint64(4) * 1024 * 1024;

QByteArray chunk(const char *type, const QByteArray &data) {
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(data.size()), bytes.data());
    bytes += QByteArray(type, 4) + data + QByteArray(4, '\0');
    qToBigEndian(libdeflate_crc32(0, bytes.constData() + 4, size_t(data.size() + 4)),
                 bytes.data() + bytes.size() - 4);
    return bytes;
}

// With bit 2 of the first byte set, the input is no file but a picture: three bytes choose the
// width, height and colour type, the rest are the filtered rows (filter bytes and samples), which
// are deflated into a valid file. The fuzzer then reaches every filter on any samples.
QByteArray builtPng(const uint8_t *data, size_t size) {
    if (size < 3)
        return {};
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const quint8 colorType = std::array<quint8, 4>{0, 2, 4, 6}[data[2] % 4];
    QByteArray rows = Fuzz::bytes(data + 3, size - 3);
    rows.resize(qsizetype(height) * (1 + width * PngChunks::samplesPerPixel(colorType)), '\0');
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;
    header[9] = char(colorType);
    QByteArray stream(qsizetype(compressBound(uLong(rows.size()))), '\0');
    uLongf length = uLongf(stream.size());
    compress2(reinterpret_cast<Bytef *>(stream.data()), &length,
              reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), 6);
    stream.resize(qsizetype(length));
    return QByteArray(PngChunks::signature.data(), PngChunks::signature.size()) + chunk("IHDR", header) +
           chunk("IDAT", stream) + chunk("IEND", {});
}

// Most mutations break a CRC and end at the first check; with an odd first byte every chunk's
// CRC is made right, so that the fuzzer reaches the inflating and unfiltering behind the checks.
QByteArray withChecksumsMended(QByteArray png) {
    for (qsizetype at = PngChunks::signature.size(); at + 12 <= png.size();) {
        const qint64 length = PngChunks::bigEndian32(png.constData() + at);
        if (length > png.size() - at - 12)
            break;
        const quint32 crc = libdeflate_crc32(0, png.constData() + at + 4, size_t(length + 4));
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + i] = char(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}

QImage qtRead(const QByteArray &png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").read();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    QByteArray png = data[0] & 2 ? builtPng(data + 1, size - 1) : Fuzz::bytes(data + 1, size - 1);
    if (data[0] & 1)
        png = withChecksumsMended(png);

    PngChunks::Walk whole(maxDecodedBytes);
    const PngChunks::Walk::State state = whole.advance(png, true);
    PngChunks::Walk pieces(maxDecodedBytes);
    PngChunks::Walk::State piecewise = PngChunks::Walk::State::reading;
    const qsizetype step = 1 + data[0] / 4;
    for (qsizetype arrived = 0; piecewise == PngChunks::Walk::State::reading; arrived += step) {
        const bool atEnd = arrived >= png.size();
        piecewise = pieces.advance(QByteArrayView(png).first(qMin(arrived, png.size())), atEnd);
        if (atEnd)
            break;
    }
    if (piecewise != state)
        Fuzz::broken("the walk's answer does not depend on how the file arrives");
    if (state != PngChunks::Walk::State::complete)
        return 0;
    if (pieces.layout().description != whole.layout().description ||
        pieces.layout().imageDataBytes != whole.layout().imageDataBytes)
        Fuzz::broken("the layout does not depend on how the file arrives");

    const std::optional<QImage> fast = PngDecoder::decode(png, whole.layout());
    std::optional<PngDecoder::Progressive> progressive = PngDecoder::Progressive::start(png, whole.layout());
    bool streamed = false;
    if (progressive) {
        ArrivingRows arriving(progressive->image().height());
        streamed = progressive->decodeRows(arriving);
        if (!streamed)
            arriving.fail();
        if (arriving.awaitAll() != streamed)
            Fuzz::broken("the streaming decode announces its last row exactly when the file decodes");
    }
    if (streamed != fast.has_value())
        Fuzz::broken("the streaming decode takes the files the decode in one go takes");
    const std::optional<QImage> alpha = PngDecoder::decodeAlpha(png, whole.layout());
    if (alpha.has_value() != fast.has_value())
        Fuzz::broken("the decode down to alpha takes the files the whole decode takes");
    if (!fast)
        return 0;
    if (!Fuzz::sameImage(progressive->image(), *fast))
        Fuzz::broken("the streaming decode gives the picture of the decode in one go");
    if (!Fuzz::sameImage(*alpha, fast->convertToFormat(QImage::Format_Alpha8)))
        Fuzz::broken("the decode down to alpha gives the whole decode's alpha");
    const QImage expected = qtRead(png);
    if (expected.isNull())
        Fuzz::broken("Qt's reader decodes what the fast path decodes");
    if (fast->format() != expected.format() || fast->size() != expected.size() ||
        !Fuzz::samePixels(*fast, expected))
        Fuzz::broken("the fast path gives Qt's format and pixels");
    if (fast->colorSpace() != expected.colorSpace() || fast->dotsPerMeterX() != expected.dotsPerMeterX() ||
        fast->dotsPerMeterY() != expected.dotsPerMeterY() || fast->offset() != expected.offset())
        Fuzz::broken("the fast path gives Qt's colour space, resolution and offset");
    return 0;
}
