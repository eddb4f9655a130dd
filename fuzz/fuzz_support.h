// SPDX-License-Identifier: MIT
#pragma once

// What every fuzz target shares: the input as Qt values, and a stop for a broken promise.
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Fuzz {

// A copy, so that a read past the input's end is caught by the address sanitizer.
inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString text(const uint8_t *data, size_t size) {
    return QString::fromUtf8(bytes(data, size));
}

// The input cut at every NUL byte, empty pieces kept.
inline QList<QByteArray> pieces(const uint8_t *data, size_t size) {
    return bytes(data, size).split('\0');
}

// The same pixels, row by row, in two pictures of one format and size.
inline bool samePixels(const QImage &a, const QImage &b) {
    const qsizetype line = qsizetype(a.width()) * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(line)) != 0)
            return false;
    return true;
}

// The same picture: format, size, colour space and pixels.
inline bool sameImage(const QImage &a, const QImage &b) {
    return a.format() == b.format() && a.size() == b.size() && a.colorSpace() == b.colorSpace() &&
           samePixels(a, b);
}

// A result that breaks what the code promises is a finding like a crash.
[[noreturn]] inline void broken(const char *promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace Fuzz
