// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The marker structure of a JPEG file, followed as the file arrives and before anything is
// decoded: the scans are counted, so that a file repeating scans cannot keep a decoder busy for
// longer than a real picture of its size, and the bytes are weighed against the stated size.
namespace JpegMarkers {

// A progressive JPEG has about ten scans; more than this many are refused.
inline constexpr int maxScans = 300;
// Segments before the frame header (application data, tables) hold at most this much together;
// the whole file at most this plus four bytes a sample, a bound no encoder comes near.
inline constexpr qint64 maxHeaderBytes = qint64(16) * 1024 * 1024;

// The first frame header's picture size and component count.
struct Frame {
    int width = 0;
    int height = 0;
    int components = 0;
};

// Follows the markers of a JPEG file whose bytes arrive in order, from its start-of-image marker
// to its end-of-image marker. A frame whose size needs more than maxDecodedBytes at 4 bytes a
// pixel is refused at its header.
class Walk {
public:
    enum class State { reading, complete, refused };

    explicit Walk(qint64 maxDecodedBytes) : maxDecodedBytes_(maxDecodedBytes) {}

    // bytes is the file from its first byte as far as it has arrived, at least as much as at the
    // previous call; atEnd says that no more will come. A file that ends before its
    // end-of-image marker is refused.
    State advance(QByteArrayView bytes, bool atEnd);
    const Frame &frame() const { return frame_; }
    int scans() const { return scans_; }

private:
    State segment(QByteArrayView data, quint8 marker);

    qint64 maxDecodedBytes_;
    State state_ = State::reading;
    qint64 offset_ = 0;
    bool inScan_ = false;
    int scans_ = 0;
    qint64 bound_ = maxHeaderBytes;
    Frame frame_;
};

} // namespace JpegMarkers
