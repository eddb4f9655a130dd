// SPDX-License-Identifier: MIT
#include "jpeg_markers.h"

#include "image_file.h"
#include "imaging_fixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace ImagingFixtures;
using State = JpegMarkers::Walk::State;

namespace {

// Drives JpegMarkers::Walk over files encoded by Qt and over small ones assembled by hand. advance
// takes the file from its first byte as far as it has arrived, and a flag telling whether that is
// all of it. An unfinished file is still being read while the flag is false and is refused once it
// is true. Tests that pass false and expect a refusal therefore show that the walk decides before
// the rest arrives. Each walk here gets a single advance call, after which its scan count and
// frame are read.
QByteArray jpeg(bool progressive, QSize size = QSize(64, 48)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(photoLike(size)));
    return bytes;
}

const QByteArray endOfImage("\xff\xd9", 2);

// The file with its last scan (header and entropy-coded data) repeated until it has count scans.
QByteArray withScans(const QByteArray &file, int count) {
    const qsizetype last = file.lastIndexOf("\xff\xda");
    // Leaves out the two bytes of the end marker, which is put back once after all the copies.
    const QByteArray scan = file.mid(last, file.size() - 2 - last);
    JpegMarkers::Walk walk(ImageFile::maxDecodedBytes);
    EXPECT_EQ(walk.advance(file, true), State::complete);
    // The file's own scans count towards the total: a file with 1 scan and a count of 5 gets 4
    // copies. A count below the file's own adds nothing and removes nothing.
    return file.first(file.size() - 2) + scan.repeated(count - walk.scans()) + endOfImage;
}

struct Walked {
    State state;
    int scans;
};

// The state is stored first because the scan count means something only after advance has run.
Walked walked(const QByteArray &file) {
    JpegMarkers::Walk walk(ImageFile::maxDecodedBytes);
    const State state = walk.advance(file, true);
    return {state, walk.scans()};
}

// A frame header (baseline) with the given size, for files that need nothing else.
QByteArray frameHeader(int width, int height, int components) {
    // The two zero bytes hold the place of the length, and 08 is the sample precision. Height
    // comes before width in this segment, both big-endian.
    QByteArray segment("\xff\xc0\0\0\x08", 5);
    segment += char(height >> 8);
    segment += char(height);
    segment += char(width >> 8);
    segment += char(width);
    segment += char(components);
    // Each component gets the same id 1, 1x1 sampling and quantisation table 0. With 0 components
    // the loop adds nothing, which gives a frame without any.
    for (int c = 0; c < components; ++c)
        segment += QByteArray("\x01\x11\0", 3);
    // The length leaves out the marker. Three components make 19 bytes and a length of 17; five
    // make 25 and 23, so the high byte can stay zero.
    segment[3] = char(segment.size() - 2);
    return segment;
}

} // namespace

TEST(JpegMarkers, CountsTheScansOfBaselineAndProgressiveFiles) {
    JpegMarkers::Walk baseline(ImageFile::maxDecodedBytes);
    ASSERT_EQ(baseline.advance(jpeg(false), true), State::complete);
    EXPECT_EQ(baseline.scans(), 1);
    EXPECT_EQ(baseline.frame().width, 64);
    EXPECT_EQ(baseline.frame().height, 48);
    EXPECT_EQ(baseline.frame().components, 3);

    const Walked progressive = walked(jpeg(true));
    EXPECT_EQ(progressive.state, State::complete);
    // The encoder picks its own script of progressive scans, so only a range is checked.
    EXPECT_GT(progressive.scans, 5);
    EXPECT_LT(progressive.scans, 20);
}

TEST(JpegMarkers, RefusesMoreScansThanTheLimitBeforeTheRestArrives) {
    const QByteArray atLimit = withScans(jpeg(true), JpegMarkers::maxScans);
    EXPECT_EQ(walked(atLimit).state, State::complete);
    EXPECT_EQ(walked(atLimit).scans, JpegMarkers::maxScans);

    const QByteArray over = withScans(jpeg(true), 20000);
    JpegMarkers::Walk walk(ImageFile::maxDecodedBytes);
    qsizetype scanHeader = 0;
    // Runs maxScans + 1 times, so scanHeader ends on the first scan past the limit. Searching from
    // scanHeader + 1 steps over the match just found.
    for (int i = 0; i <= JpegMarkers::maxScans; ++i)
        scanHeader = over.indexOf("\xff\xda", scanHeader + 1);
    // Four bytes of marker and length and ten more cover a scan header of up to three components.
    // Nearly all of the 20000 scans are withheld.
    EXPECT_EQ(walk.advance(QByteArrayView(over).first(scanHeader + 4 + 10), false), State::refused)
        << "refused at the scan past the limit, not at the end of the file";
}

TEST(JpegMarkers, RefusesAFileCutShortOrWithDataBetweenSegments) {
    const QByteArray file = jpeg(false);
    // The cuts fall inside the first marker, near the start, in the middle and between the two
    // bytes of the end marker.
    for (const qsizetype cut : {qsizetype(1), qsizetype(100), file.size() / 2, file.size() - 1}) {
        EXPECT_EQ(walked(file.first(cut)).state, State::refused) << "cut at " << cut;
        JpegMarkers::Walk waiting(ImageFile::maxDecodedBytes);
        EXPECT_EQ(waiting.advance(QByteArrayView(file).first(cut), false), State::reading)
            << "cut at " << cut;
    }
    const qsizetype frame = file.indexOf("\xff\xc0");
    // The inserted bytes stand where the walk needs a marker, just before the frame header.
    EXPECT_EQ(walked(file.left(frame) + "junk" + file.mid(frame)).state, State::refused);
    EXPECT_EQ(walked(QByteArray("\xff\xd9", 2) + file).state, State::refused) << "no start-of-image marker";
    // The end marker completes the walk, and whatever follows it does not matter.
    EXPECT_EQ(walked(file + "bytes after the end").state, State::complete);
}

TEST(JpegMarkers, ReadsStuffedBytesRestartMarkersAndFillBytesAsScanData) {
    // Entropy-coded data holding FF 00, a restart marker and fill bytes before the end marker.
    const QByteArray file = QByteArray("\xff\xd8", 2) + frameHeader(8, 8, 1) +
                            QByteArray("\xff\xda\0\x08\x01\x01\0\0\x3f\0", 10) +
                            QByteArray("\x12\xff\0\x34\xff\xd3\x56\xff\xff\xff\xd9", 11);
    // FF 00 is data and FF D3 stays within the scan. Of FF FF FF D9 the first two bytes are fill
    // and the last pair ends the image. The file defines no restart interval and its only restart
    // marker is D3, so completing shows that neither is checked.
    const Walked result = walked(file);
    EXPECT_EQ(result.state, State::complete);
    EXPECT_EQ(result.scans, 1);
}

TEST(JpegMarkers, RefusesFramesAboveTheDecodeLimitAndFilesFarBeyondTheirSize) {
    const QByteArray start("\xff\xd8", 2);
    JpegMarkers::Walk huge(ImageFile::maxDecodedBytes);
    // About 4.3 billion pixels, refused from the frame header alone as no scan has arrived.
    EXPECT_EQ(huge.advance(QByteArray(start + frameHeader(65535, 65535, 3)), false), State::refused);
    // Files with one and three components pass in other tests, so here the count alone is at
    // fault.
    for (const int components : {0, 2, 5}) {
        JpegMarkers::Walk odd(ImageFile::maxDecodedBytes);
        EXPECT_EQ(odd.advance(QByteArray(start + frameHeader(8, 8, components)), false), State::refused)
            << components;
    }
    JpegMarkers::Walk empty(ImageFile::maxDecodedBytes);
    EXPECT_EQ(empty.advance(QByteArray(start + frameHeader(8, 0, 1)), false), State::refused)
        << "height left to a DNL";

    // 8 x 8 grey may not carry 17 MiB of scan data.
    const QByteArray flood = start + frameHeader(8, 8, 1) +
                             QByteArray("\xff\xda\0\x08\x01\x01\0\0\x3f\0", 10) +
                             QByteArray(17 * 1024 * 1024, '\x55') + endOfImage;
    JpegMarkers::Walk walk(ImageFile::maxDecodedBytes);
    // The end marker is held back and the flag is false, so only the amount of data can cause the
    // refusal. The filler byte 55 never forms a marker, which makes all 17 MiB count as one scan.
    EXPECT_EQ(walk.advance(QByteArrayView(flood).first(flood.size() - 2), false), State::refused);
}
