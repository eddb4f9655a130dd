// SPDX-License-Identifier: MIT
#include "png_chunks.h"

#include <optional>
#include <zlib.h>

namespace PngChunks {

namespace {

// Steps through a PNG's chunks as the buffer grows and gathers their layout. advance() passes the
// signature, then judges each chunk by its eight-byte head before waiting for its body; inspect()
// sorts the whole chunk by type and hands the header to readHeader(), whose dimensions set the
// bound for the image data that follows. Offset, byte totals and previous type persist between
// calls, so a later call resumes at the first chunk not yet taken. Chunk checksums are skipped
// over, not compared.
constexpr quint32 IHDR = chunkType("IHDR"), PLTE = chunkType("PLTE"), IDAT = chunkType("IDAT"),
                  IEND = chunkType("IEND"), tRNS = chunkType("tRNS"), iCCP = chunkType("iCCP"),
                  sRGB = chunkType("sRGB"), gAMA = chunkType("gAMA"), cHRM = chunkType("cHRM"),
                  pHYs = chunkType("pHYs"), oFFs = chunkType("oFFs"), zTXt = chunkType("zTXt"),
                  iTXt = chunkType("iTXt");

// Chunk types are four ASCII letters; a lower-case first letter marks an ancillary chunk.
bool isChunkType(quint32 type) {
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char(type >> shift);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool isCritical(quint32 type) {
    // This is the bit that separates lower from upper case in the first letter: clear in 'I'
    // (0x49), set in 't' (0x74).
    return (type & 0x20000000) == 0;
}

bool describesPicture(quint32 type) {
    return type == iCCP || type == sRGB || type == gAMA || type == cHRM || type == pHYs || type == oFFs;
}

// Bytes of inflated data in a zlib stream, counted only as far as one past limit, so that a
// small stream that inflates enormously costs no more than limit to measure.
qint64 inflatedSize(QByteArrayView stream, qint64 limit) {
    z_stream z{};
    // A failed start counts as over the limit, so the caller refuses the file instead of treating
    // the data as free.
    if (inflateInit(&z) != Z_OK)
        return limit + 1;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = uInt(stream.size());
    Bytef scratch[16384];
    qint64 total = 0;
    int status = Z_OK;
    // Also ends on corrupt or cut-off data, and what came out until then still counts. The limit
    // is tested between rounds, so total can pass it by up to one scratch buffer.
    while (status == Z_OK && total <= limit) {
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
        status = inflate(&z, Z_NO_FLUSH);
        total += qint64(sizeof scratch - z.avail_out);
    }
    inflateEnd(&z);
    return total;
}

// Where the compressed part of a zTXt, iTXt or iCCP chunk's data begins; nothing when the chunk
// holds no compressed part (then no decoder inflates anything for it).
std::optional<qsizetype> compressedPart(QByteArrayView data, quint32 type) {
    const qsizetype keywordEnd = data.indexOf('\0');
    if (keywordEnd < 0)
        return std::nullopt;
    // May lie at or past the end of data; inspect() compares it with the size before slicing.
    if (type != iTXt)
        return keywordEnd + 2; // keyword, NUL, compression method
    // keyword, NUL, compression flag, method, language tag, NUL, translated keyword, NUL
    if (keywordEnd + 1 >= data.size() || data[keywordEnd + 1] == 0)
        return std::nullopt;
    // Adding 3 steps over the NUL, the flag and the method, so a method byte of 0 is not taken for
    // the end of the language tag.
    const qsizetype languageEnd = data.indexOf('\0', keywordEnd + 3);
    const qsizetype translatedEnd = languageEnd < 0 ? -1 : data.indexOf('\0', languageEnd + 1);
    if (translatedEnd < 0)
        return std::nullopt;
    return translatedEnd + 1;
}

} // namespace

quint32 bigEndian32(const char *bytes) {
    // Read as unsigned, since a char of 0x80 or more could sign-extend and spoil the higher bytes.
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

int samplesPerPixel(quint8 colorType) {
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

Walk::State Walk::advance(QByteArrayView bytes, bool atEnd) {
    // Complete and refused are final: later calls change nothing.
    if (state_ != State::reading)
        return state_;
    if (offset_ == 0) {
        if (bytes.size() < signature.size())
            return state_ = atEnd ? State::refused : State::reading;
        if (bytes.first(signature.size()) != signature)
            return state_ = State::refused;
        offset_ = signature.size();
    }
    while (state_ == State::reading) {
        const qint64 available = bytes.size() - offset_;
        if (available < 8)
            return state_ = atEnd ? State::refused : State::reading;
        const quint32 length = bigEndian32(bytes.data() + offset_);
        const quint32 type = bigEndian32(bytes.data() + offset_ + 4);
        // A width of 0 means no header has been taken, as readHeader() refuses that value. The
        // comparison therefore demands IHDR as the first chunk and refuses a second one.
        if (length > 0x7fffffffu || !isChunkType(type) || (layout_.header.width == 0) != (type == IHDR))
            return state_ = State::refused;
        // Length, type and checksum take four bytes each; 64 bits keep the sum from wrapping.
        const qint64 frame = qint64(length) + 12;
        // A reference, so that the addition below lands in whichever total this chunk counts
        // towards.
        qint64 &spent = type == IDAT ? imageDataFrames_ : metadataBytes_;
        if (type == IDAT ? spent + frame > imageDataBound_
                         : length > maxChunkBytes || spent + frame > maxMetadataBytes)
            return state_ = State::refused;
        if (available < frame) {
            // A file that ends where only the end chunk's checksum is missing is read as whole.
            if (!(atEnd && type == IEND && length == 0))
                return state_ = atEnd ? State::refused : State::reading;
            layout_.endOffset = offset_;
            return state_ = layout_.imageDataRuns > 0 ? State::complete : State::refused;
        }
        // Charged before inspect(), which works out the budget left for inflated data from this
        // total. previousType_ and offset_ move only afterwards, because inspect() needs the
        // preceding chunk's type and this chunk's start.
        spent += frame;
        state_ = inspect(bytes.sliced(offset_, frame), type);
        previousType_ = type;
        offset_ += frame;
    }
    return state_;
}

Walk::State Walk::inspect(QByteArrayView chunk, quint32 type) {
    const QByteArrayView data = chunk.sliced(8, chunk.size() - 12);
    if (type == IHDR)
        return readHeader(data);
    if (type == IDAT) {
        // The count rises only where a run begins: IDAT, IDAT, tEXt, IDAT gives two runs, with the
        // offset kept from the first.
        if (previousType_ != IDAT && layout_.imageDataRuns++ == 0)
            layout_.imageDataOffset = offset_;
        layout_.imageDataBytes += data.size();
        return State::reading;
    }
    if (type == IEND) {
        layout_.endOffset = offset_;
        return layout_.imageDataRuns > 0 ? State::complete : State::refused;
    }
    if (type == PLTE || type == tRNS || isCritical(type))
        layout_.plain = false;
    if (type == zTXt || type == iTXt || type == iCCP) {
        if (const std::optional<qsizetype> start = compressedPart(data, type);
            start && *start < data.size()) {
            // Never negative, as advance() has already checked this chunk's frame against the same
            // maximum.
            const qint64 budget = maxMetadataBytes - metadataBytes_;
            metadataBytes_ += inflatedSize(data.sliced(*start), budget);
            if (metadataBytes_ > maxMetadataBytes)
                return State::refused;
        }
    }
    // The whole chunk is kept, length and checksum included, so it can be placed unchanged in
    // another PNG.
    if (describesPicture(type) && layout_.imageDataRuns == 0)
        layout_.description.append(chunk.data(), chunk.size());
    return State::reading;
}

Walk::State Walk::readHeader(QByteArrayView data) {
    if (data.size() != 13)
        return State::refused;
    Header &header = layout_.header;
    header.width = bigEndian32(data.data());
    header.height = bigEndian32(data.data() + 4);
    header.bitDepth = quint8(data[8]);
    header.colorType = quint8(data[9]);
    header.compression = quint8(data[10]);
    header.filter = quint8(data[11]);
    header.interlace = quint8(data[12]);
    const bool validDepth = header.bitDepth == 1 || header.bitDepth == 2 || header.bitDepth == 4 ||
                            header.bitDepth == 8 || header.bitDepth == 16;
    const bool validType = header.colorType <= 6 && header.colorType != 1 && header.colorType != 5;
    // The sides are bounded first, so their product fits in 64 bits. Dividing the limit by 4
    // compares pixels with pixels: 64 MiB allows 16777216, just enough for 4096 x 4096.
    if (!validDepth || !validType || header.width == 0 || header.height == 0 || header.width > 0x7fffffffu ||
        header.height > 0x7fffffffu || qint64(header.width) * qint64(header.height) > maxDecodedBytes_ / 4)
        return State::refused;
    // The filtered rows, with room for interlacing's extra rows; no encoder needs twice that
    // even for noise.
    const qint64 bitsPerPixel = qint64(samplesPerPixel(header.colorType)) * header.bitDepth;
    // Bits are rounded up to whole bytes, plus one for the filter type: ten 1-bit grey pixels take
    // 2 + 1 = 3 bytes.
    const qint64 rowBytes = (qint64(header.width) * bitsPerPixel + 7) / 8 + 1;
    const qint64 filtered = qint64(header.height) * rowBytes * (header.interlace ? 2 : 1);
    // The added 1 MiB leaves small pictures room for chunk frames: 100 x 100 in 8-bit RGBA, not
    // interlaced, has 40100 filtered bytes and a bound of 1128776.
    imageDataBound_ = 2 * filtered + 1024 * 1024;
    return State::reading;
}

} // namespace PngChunks
