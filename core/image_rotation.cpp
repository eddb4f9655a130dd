// SPDX-License-Identifier: MIT
#include "image_rotation.h"

#include <QColorSpace>

namespace ImageRotation {

namespace {

// Source pixel (column, row) for result pixel (c, r) of a W x H source.
QPoint sourceOf(int c, int r, int w, int h, qint64 turns) {
    switch (turns) {
    case 1:
        return {r, h - 1 - c};
    case 2:
        return {w - 1 - c, h - 1 - r};
    default:
        return {w - 1 - r, c};
    }
}

} // namespace

std::optional<QImage> rotate(const QImage &image, Rotation rotation) {
    if (rotation.isIdentity())
        return image;
    if (image.isNull())
        return std::nullopt;
    // Converting keeps the colour space; any source format, greyscale and indexed included,
    // has a premultiplied 32-bit form, so the permutation below is exact.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    QImage result(rotation.swapsAxes() ? QSize(h, w) : QSize(w, h), QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || result.isNull())
        return std::nullopt;
    result.setColorSpace(image.colorSpace().isValid() ? image.colorSpace() : QColorSpace(QColorSpace::SRgb));
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());

    // Tiles keep both the rows read and the rows written in cache for the quarter turns.
    constexpr int tile = 64;
    const qsizetype sourceStride = source.bytesPerLine() / 4;
    const auto *sourceBits = reinterpret_cast<const QRgb *>(source.constBits());
    for (int r0 = 0; r0 < result.height(); r0 += tile) {
        for (int c0 = 0; c0 < result.width(); c0 += tile) {
            const int r1 = std::min(r0 + tile, result.height()), c1 = std::min(c0 + tile, result.width());
            for (int r = r0; r < r1; ++r) {
                auto *line = reinterpret_cast<QRgb *>(result.scanLine(r));
                for (int c = c0; c < c1; ++c) {
                    const QPoint from = sourceOf(c, r, w, h, rotation.quarterTurns());
                    line[c] = sourceBits[from.y() * sourceStride + from.x()];
                }
            }
        }
    }
    return result;
}

} // namespace ImageRotation
