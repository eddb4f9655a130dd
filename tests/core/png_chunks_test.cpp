// SPDX-License-Identifier: MIT
#include "png_chunks.h"

#include "image_file.h"
#include "imaging_fixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace ImagingFixtures;
using State = PngChunks::Walk::State;

namespace {

// Drives PngChunks::Walk over small PNG files put together chunk by chunk. A valid 20 x 10 file is
// the base, and each test inserts, replaces or cuts chunks and checks the resulting state. advance
// gets the file from its first byte as far as it has arrived, with a flag for whether that is all.
// Passing false shows what is refused early, while passing true turns a wait for more data into a
// refusal. After a complete walk, layout tells where the image data lies and which chunks describe
// the picture.
constexpr qint64 mebibyte = 1024 * 1024;

// 20 x 10 RGBA of unfiltered rows, nothing but IHDR, IDAT and IEND.
QByteArray plainPng() {
    QByteArray header;
    // Width 20 and height 10, each in four bytes, then bit depth 8, colour type 6 (RGBA) and zeros
    // for compression, filter and interlace.
    header += QByteArray("\0\0\0\x14\0\0\0\x0a\x08\x06\0\0\0", 13);
    QByteArray rows;
    // Each row is a filter byte of 0 and 20 * 4 = 80 bytes of pixels, so the ten rows inflate to
    // 810 bytes.
    for (int y = 0; y < 10; ++y)
        rows += QByteArray(1, '\0') + QByteArray(80, char(y * 20));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", zlibCompressed(rows)) + pngChunk("IEND", {});
}

State walked(const QByteArray &png) {
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    return walk.advance(png, true);
}

// The walk's state when the file has arrived only up to (and including) the header of the
// chunk inserted before IDAT: what a reader knows before any of that chunk's data is read.
State walkedUpToInserted(const QByteArray &png, qsizetype insertedAt) {
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    // The eight bytes are the chunk's length and type; none of its data is included.
    return walk.advance(QByteArrayView(png).first(insertedAt + 8), false);
}

qsizetype firstImageData(const QByteArray &png) {
    // Steps back over the length in front of the type to the start of the chunk. In plainPng this
    // is 33: 8 bytes of signature and 25 of IHDR. A chunk inserted before IDAT starts at the same
    // place, which is why tests pass the offset taken from the plain file.
    return png.indexOf("IDAT") - 4;
}

} // namespace

TEST(PngChunks, AcceptsAPlainFileAndReportsItsLayout) {
    const QByteArray png = plainPng();
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    ASSERT_EQ(walk.advance(png, true), State::complete);
    // A reference into walk, so it may not be used beyond the walk's lifetime.
    const PngChunks::Layout &layout = walk.layout();
    EXPECT_EQ(layout.header.width, 20u);
    EXPECT_EQ(layout.header.height, 10u);
    EXPECT_EQ(layout.header.bitDepth, 8);
    EXPECT_EQ(layout.header.colorType, 6);
    EXPECT_EQ(layout.imageDataOffset, firstImageData(png));
    EXPECT_EQ(layout.imageDataRuns, 1);
    EXPECT_TRUE(layout.plain);
    EXPECT_TRUE(layout.description.isEmpty());
    // Points to the start of the end chunk, which has no data and so takes 12 bytes: length, type
    // and checksum.
    EXPECT_EQ(layout.endOffset, png.size() - 12);
}

TEST(PngChunks, RefusesAnAncillaryChunkAboveTheBoundOnItsLengthAlone) {
    // Declared lengths only: none of these files holds the data, and the walk must not need it
    // to refuse, so that no reader ever allocates for it.
    for (const char *type : {"tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "prIv"}) {
        SCOPED_TRACE(type);
        // The first value is one byte over the bound. The second is still below 2^31 - 1, so it is
        // a length the format allows and only the bound refuses it.
        for (const quint32 declared : {quint32(PngChunks::maxChunkBytes + 1), 2000000000u}) {
            const QByteArray png = withPngChunk(plainPng(), pngChunk(type, "k\0v", declared));
            EXPECT_EQ(walkedUpToInserted(png, firstImageData(plainPng())), State::refused) << declared;
            EXPECT_EQ(walked(png), State::refused) << declared;
        }
    }
}

TEST(PngChunks, RefusesAChunkLongerThanWhatTheFileStillHolds) {
    const QByteArray png = withPngChunk(plainPng(), pngChunk("tEXt", "k\0v", 1000));
    EXPECT_EQ(walkedUpToInserted(png, firstImageData(plainPng())), State::reading)
        << "a length within the bounds waits for its data";
    // The same bytes as a finished file: the declared 1000 bytes can no longer arrive.
    EXPECT_EQ(walked(png), State::refused);
    const QByteArray whole = plainPng();
    // The 20 bytes removed are the end chunk (12), the IDAT checksum (4) and the last 4 bytes of
    // compressed data.
    EXPECT_EQ(walked(whole.first(whole.size() - 20)), State::refused) << "cut inside the image data";
}

TEST(PngChunks, RefusesCompressedTextAndProfilesThatInflatePastTheBound) {
    const QByteArray bomb = zlibCompressed(QByteArray(PngChunks::maxMetadataBytes + 1, 'a'));
    // Without this the files below might be refused for the length of the chunk, and the test
    // would say nothing about inflating.
    ASSERT_LT(bomb.size(), PngChunks::maxChunkBytes) << "the fixture must pass the length bound";
    // The prefix is what comes before the compressed stream in each type of chunk. zTXt and iCCP
    // have a name, a NUL and the method. iTXt has the keyword, a flag of 1 for compressed, the
    // method, the language and an empty translated keyword. The explicit sizes keep the NULs.
    struct Case {
        const char *type;
        QByteArray prefix;
    };
    const Case cases[] = {
        {"zTXt", QByteArray("Comment\0\0", 9)},
        {"iCCP", QByteArray("profile\0\0", 9)},
        {"iTXt", QByteArray("Comment\0\1\0en\0\0", 14)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(walked(withPngChunk(plainPng(), pngChunk(c.type, c.prefix + bomb))), State::refused);
        // The counter-check: the same prefix with 100000 inflated bytes passes, so it is the
        // inflated size that is refused and not the chunk type.
        const QByteArray modest = zlibCompressed(QByteArray(100000, 'a'));
        EXPECT_EQ(walked(withPngChunk(plainPng(), pngChunk(c.type, c.prefix + modest))), State::complete);
    }
    // Uncompressed international text is not inflated, whatever it looks like.
    EXPECT_EQ(
        walked(withPngChunk(plainPng(), pngChunk("iTXt", QByteArray("Comment\0\0\0en\0\0", 14) + bomb))),
        State::complete);
}

TEST(PngChunks, RefusesMetadataThatTogetherExceedsTheBound) {
    // Each chunk holds 1 MiB of text, 2 bytes of keyword and separator, and 12 bytes of frame.
    const QByteArray text = pngChunk("tEXt", QByteArray("k\0", 2) + QByteArray(mebibyte, 'a'));
    QByteArray png = plainPng();
    for (int i = 0; i < 15; ++i)
        png = withPngChunk(png, text);
    EXPECT_EQ(walked(png), State::complete) << "15 MiB of text";
    // The sixteenth goes in after the image data, so metadata there counts towards the same total.
    // Sixteen such chunks come to 224 bytes more than 16 MiB.
    png = withPngChunk(png, text, "IEND");
    EXPECT_EQ(walked(png), State::refused) << "16 MiB of text and the frames of all chunks";
    const QByteArray deflatedText =
        pngChunk("zTXt", QByteArray("k\0\0", 3) + zlibCompressed(QByteArray(8 * mebibyte, 'a')));
    // Each chunk is small as stored, so the refusal rests on the inflated sizes being added up
    // over the chunks.
    EXPECT_EQ(walked(withPngChunk(withPngChunk(plainPng(), deflatedText), deflatedText)), State::refused)
        << "two texts inflating to 8 MiB each";
}

TEST(PngChunks, RefusesImageDataFarBeyondWhatTheStatedSizeNeeds) {
    // 20 x 10 RGBA needs 810 bytes of rows; an encoder never writes more than twice that.
    const QByteArray padding = pngChunk("IDAT", QByteArray(mebibyte, '\0'));
    // One extra mebibyte is far more than twice 810 bytes and still passes, so the limit has a
    // fixed allowance on top of what the size needs. The second mebibyte goes beyond it.
    EXPECT_EQ(walked(withPngChunk(plainPng(), padding, "IEND")), State::complete);
    const QByteArray more = withPngChunk(withPngChunk(plainPng(), padding, "IEND"), padding, "IEND");
    EXPECT_EQ(walked(more), State::refused);
}

TEST(PngChunks, RefusesAStatedSizeAboveTheDecodeLimitAtTheHeader) {
    const QByteArray huge = withPngSize(plainPng(), 16384, 8193);
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    // The first 33 bytes are the signature and the whole IHDR chunk, so the refusal comes before
    // any image data.
    EXPECT_EQ(walk.advance(QByteArrayView(huge).first(33), false), State::refused);
    // 16384 * 8192 * 4 is 536870912 bytes, or 512 MiB; the extra row above adds 65536. The image
    // data still holds only the rows of 20 x 10, so completing shows that the walk does not check
    // it against the stated size.
    EXPECT_EQ(walked(withPngSize(plainPng(), 16384, 8192)), State::complete) << "just at the limit";
    // Sides whose product times four is beyond 64 bits (found by fuzzing).
    EXPECT_EQ(walked(withPngSize(plainPng(), 0x57655849, 0x66000006)), State::refused);
    // The largest side PNG allows. Squared and times four it is 2^64 - 2^34 + 4, which would wrap
    // to a negative number in signed 64 bits and slip under an upper limit.
    EXPECT_EQ(walked(withPngSize(plainPng(), 0x7fffffff, 0x7fffffff)), State::refused);
}

TEST(PngChunks, RefusesWhatIsNoPngStructure) {
    const QByteArray png = plainPng();
    // Chunk types may hold ASCII letters only.
    QByteArray badType = withPngChunk(png, pngChunk("t3Xt", "k\0v"));
    QByteArray tooLong = withPngChunk(png, pngChunk("tEXt", "k\0v", 0x80000000u));
    // The offsets follow from the fixed start of the file: IHDR is at 8, its data at 16 and the
    // next chunk at 33. For "bit depth 3" the 8 bytes of width and height are kept, depth and
    // colour type are replaced, and the last 3 bytes are copied from 26.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"signature only", png.first(8)},
        {"wrong signature", QByteArray("\x89PNG\r\n\x1a\r", 8) + png.mid(8)},
        {"no header first", png.first(8) + pngChunk("tEXt", "k\0v") + png.mid(8)},
        {"second header", withPngChunk(png, png.mid(8, 25))},
        {"header of 12 bytes", png.first(8) + pngChunk("IHDR", png.mid(16, 12)) + png.mid(33)},
        {"zero width", withPngSize(png, 0, 10)},
        {"bit depth 3",
         png.first(8) + pngChunk("IHDR", png.mid(16, 8) + "\x03\x06" + png.mid(26, 3)) + png.mid(33)},
        {"chunk type with a digit", badType},
        {"length above 2^31 - 1", tooLong},
        {"no image data", png.first(33) + png.right(12)},
        {"no end chunk", png.first(png.size() - 12)},
    };
    // walked marks the file as finished, so input that is merely too short, such as the empty one,
    // counts as refused here.
    for (const auto &c : cases)
        EXPECT_EQ(walked(c.bytes), State::refused) << c.name;
}

TEST(PngChunks, TakesAFileWhoseEndChunkLacksOnlyItsChecksum) {
    const QByteArray png = plainPng();
    EXPECT_EQ(walked(png.first(png.size() - 4)), State::complete);
    // One byte less than the checksum takes the last letter of the type, so the end chunk is no
    // longer recognised.
    EXPECT_EQ(walked(png.first(png.size() - 5)), State::refused);
    EXPECT_EQ(walked(png + "trailing bytes after the end"), State::complete);
}

TEST(PngChunks, CollectsWhatDescribesThePictureAndNotesWhatNeedsMore) {
    const QByteArray srgb = pngChunk("sRGB", QByteArray(1, '\0'));
    // 0xB18F is 45455, a gamma of 0.45455 in the format's units of 1/100000.
    const QByteArray gama = pngChunk("gAMA", QByteArray("\0\0\xb1\x8f", 4));
    // 0x0EC4 is 3780 pixels per metre on both axes, about 96 dpi; the last byte sets the unit to
    // the metre.
    const QByteArray phys = pngChunk("pHYs", QByteArray("\0\0\x0e\xc4\0\0\x0e\xc4\x01", 9));
    const QByteArray text = pngChunk("tEXt", "Software\0test");
    // Each insertion goes directly before IDAT, so the chunks end up in the order sRGB, tEXt,
    // gAMA, pHYs.
    QByteArray png =
        withPngChunk(withPngChunk(withPngChunk(withPngChunk(plainPng(), srgb), text), gama), phys);
    png = withPngChunk(png, gama, "IEND"); // after the image data: not part of the description
    PngChunks::Walk walk(ImageFile::maxDecodedBytes);
    ASSERT_EQ(walk.advance(png, true), State::complete);
    // The description is made of whole chunks, frames included, in file order. The text is left
    // out, and the second gAMA would show up as a repeat.
    EXPECT_EQ(walk.layout().description, srgb + gama + phys);
    EXPECT_TRUE(walk.layout().plain);

    // CrIt is an unknown type whose capital first letter marks it as critical. None of the three
    // makes the walk fail; they only clear plain, which the colour, resolution and text chunks
    // above leave set.
    for (const char *type : {"PLTE", "tRNS", "CrIt"}) {
        PngChunks::Walk other(ImageFile::maxDecodedBytes);
        ASSERT_EQ(other.advance(withPngChunk(plainPng(), pngChunk(type, QByteArray(6, '\0'))), true),
                  State::complete)
            << type;
        EXPECT_FALSE(other.layout().plain) << type;
    }

    const QByteArray split = plainPng();
    const qsizetype idat = firstImageData(split);
    const quint32 length = qFromBigEndian<quint32>(split.constData() + idat);
    const QByteArray data = split.mid(idat + 8, length);
    // Splits the one IDAT after 10 bytes of data and puts a text chunk between the halves. The
    // rest of the file resumes at idat + 12 + length, behind the data and the 12 bytes of frame.
    const QByteArray twoRuns = split.left(idat) + pngChunk("IDAT", data.left(10)) + text +
                               pngChunk("IDAT", data.mid(10)) + split.mid(idat + 12 + length);
    PngChunks::Walk runs(ImageFile::maxDecodedBytes);
    ASSERT_EQ(runs.advance(twoRuns, true), State::complete);
    EXPECT_EQ(runs.layout().imageDataRuns, 2);
    // The byte count adds up the data of both runs, without their frames.
    EXPECT_EQ(runs.layout().imageDataBytes, length);
}

TEST(PngChunks, GivesTheSameResultWhenTheFileArrivesInPieces) {
    const QByteArray png =
        withPngChunk(withPngChunk(plainPng(), pngChunk("iCCP", QByteArray("p\0\0", 3) +
                                                                   zlibCompressed(QByteArray(5000, 'x')))),
                     pngChunk("tEXt", "k\0v"));
    PngChunks::Walk whole(ImageFile::maxDecodedBytes);
    ASSERT_EQ(whole.advance(png, true), State::complete);
    PngChunks::Walk pieces(ImageFile::maxDecodedBytes);
    State state = State::reading;
    // Every call passes the file from its start with 7 more bytes, not just the new piece. Steps
    // of 7 do not line up with the 4-byte fields, so pieces end inside lengths, types and
    // compressed data.
    for (qsizetype arrived = 0; arrived <= png.size() && state == State::reading; arrived += 7)
        state = pieces.advance(QByteArrayView(png).first(qMin(arrived, png.size())), false);
    // The loop can stop up to 6 bytes short of the end, so the whole file is offered once more
    // with the final flag.
    if (state == State::reading)
        state = pieces.advance(png, true);
    ASSERT_EQ(state, State::complete);
    EXPECT_EQ(pieces.layout().description, whole.layout().description);
    EXPECT_EQ(pieces.layout().imageDataOffset, whole.layout().imageDataOffset);
    EXPECT_EQ(pieces.layout().imageDataBytes, whole.layout().imageDataBytes);
    EXPECT_EQ(pieces.layout().endOffset, whole.layout().endOffset);
}
