// SPDX-License-Identifier: MIT
#include "bezel_detector.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

BezelDetectorError::BezelDetectorError(Case errorCase)
    : CaseError(errorCase, errorCase == Case::cannotReadPixels
                               ? QStringLiteral("ベゼル画像のピクセルを読み取れませんでした")
                               : QStringLiteral("画面領域（枠で囲まれた透明部分）が見つかりませんでした")) {}

namespace BezelDetector {

namespace {

// Layouts whose alpha the mask reads directly, without a converted copy.
bool isArgb32(const QImage &image) {
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// One byte per pixel: what the alpha says, and whether the flood from the border reached it.
enum Cell : quint8 { opaque = 0, transparent = 1, outside = 2 };

// The cells sit inside a frame of opaque cells one cell wide, so a neighbour is always at
// index +-1 or +-stride and the flood needs no edge tests; the frame is never marked, so the
// order in which pixels are marked and stacked is that of the image alone.
class Mask {
public:
    // image is 32-bit ARGB or 8-bit alpha.
    explicit Mask(const QImage &image)
        : w_(image.width()), h_(image.height()), stride_(qsizetype(w_) + 2),
          cells_(size_t(stride_ * (h_ + 2)), opaque) {
        const bool argb = isArgb32(image);
        for (int y = 0; y < h_; ++y) {
            quint8 *cells = cells_.data() + at(0, y);
            if (argb) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < w_; ++x)
                    cells[x] = qAlpha(line[x]) < 128 ? transparent : opaque;
            } else {
                const uchar *line = image.constScanLine(y);
                for (int x = 0; x < w_; ++x)
                    cells[x] = line[x] < 128 ? transparent : opaque;
            }
        }
    }

    int width() const { return w_; }
    int height() const { return h_; }
    bool isScreen(int x, int y) const { return cells_[at(x, y)] == transparent; }

    // The first and last screen pixel of row y, or nothing when it has none: found with memchr and
    // memrchr, since testing pixel by pixel mispredicts a branch at every edge of the window.
    std::optional<std::pair<int, int>> screenSpan(int y) const {
        const quint8 *row = cells_.data() + at(0, y);
        const void *first = std::memchr(row, transparent, size_t(w_));
        if (!first)
            return std::nullopt;
        const void *last = ::memrchr(row, transparent, size_t(w_));
        return std::pair(int(static_cast<const quint8 *>(first) - row),
                         int(static_cast<const quint8 *>(last) - row));
    }

    // Marks every transparent pixel connected to the border through its four neighbours.
    void floodOutside() {
        for (int x = 0; x < w_; ++x) {
            seed(at(x, 0));
            seed(at(x, h_ - 1));
        }
        for (int y = 0; y < h_; ++y) {
            seed(at(0, y));
            seed(at(w_ - 1, y));
        }
        // An explicit stack: bezels thousands of pixels on a side would exhaust the call stack.
        const auto up = quint32(stride_);
        while (!stack_.empty()) {
            const quint32 index = stack_.back();
            stack_.pop_back();
            seed(index - 1);  // left
            seed(index + 1);  // right
            seed(index - up); // up
            seed(index + up); // down
        }
    }

private:
    qsizetype at(int x, int y) const { return (qsizetype(y) + 1) * stride_ + x + 1; }
    void seed(qsizetype index) {
        if (cells_[size_t(index)] != transparent)
            return;
        cells_[size_t(index)] = outside;
        stack_.push_back(quint32(index));
    }

    int w_;
    int h_;
    qsizetype stride_;
    std::vector<quint8> cells_;
    std::vector<quint32> stack_;
};

struct Box {
    int minX, minY, maxX, maxY;
};

std::optional<Box> screenBox(const Mask &mask) {
    Box box{mask.width(), mask.height(), -1, -1};
    for (int y = 0; y < mask.height(); ++y) {
        const std::optional<std::pair<int, int>> span = mask.screenSpan(y);
        if (!span)
            continue;
        box.minX = std::min(box.minX, span->first);
        box.maxX = std::max(box.maxX, span->second);
        box.minY = std::min(box.minY, y);
        box.maxY = y;
    }
    if (box.maxX < box.minX || box.maxY < box.minY)
        return std::nullopt;
    return box;
}

// Walks the diagonal from a box corner inwards; a quarter circle of radius r first reaches the
// diagonal (1 - 1/sqrt 2) r in from the corner along each axis.
double cornerRadius(const Mask &mask, int x0, int y0, int dx, int dy, int n) {
    if (n < 2)
        return 0;
    constexpr double inset = 0.29289321881345254;
    const double maxRadius = n * 0.5;
    for (int j = 0; j < n / 2; ++j)
        if (mask.isScreen(x0 + dx * j, y0 + dy * j))
            return std::round(std::min(maxRadius, j / inset));
    return 0;
}

} // namespace

Aperture detect(const QImage &image) {
    if (image.width() < 3 || image.height() < 3)
        throw BezelDetectorError(BezelDetectorError::Case::cannotReadPixels);
    // Stack entries are 32-bit cell indices.
    if ((qint64(image.width()) + 2) * (qint64(image.height()) + 2) > qint64(UINT32_MAX))
        throw BezelDetectorError(BezelDetectorError::Case::cannotReadPixels);
    // Only alpha matters. 32-bit ARGB is read as it is; Qt reduces any other layout (16-bit,
    // indexed, no alpha) to 8-bit alpha.
    const QImage alpha = isArgb32(image) ? image : image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull())
        throw BezelDetectorError(BezelDetectorError::Case::cannotReadPixels);
    Mask mask(alpha);
    mask.floodOutside();
    const std::optional<Box> box = screenBox(mask);
    if (!box)
        throw BezelDetectorError(BezelDetectorError::Case::noScreenRegion);

    const int bw = box->maxX - box->minX + 1, bh = box->maxY - box->minY + 1;
    const int n = std::min(bw, bh);
    const std::array<double, 4> r = {
        cornerRadius(mask, box->minX, box->minY, +1, +1, n),
        cornerRadius(mask, box->maxX, box->minY, -1, +1, n),
        cornerRadius(mask, box->maxX, box->maxY, -1, -1, n),
        cornerRadius(mask, box->minX, box->maxY, +1, -1, n),
    };
    const auto [smallest, largest] = std::minmax_element(r.begin(), r.end());
    Aperture aperture;
    aperture.x = box->minX;
    aperture.y = box->minY;
    aperture.width = bw;
    aperture.height = bh;
    aperture.cornerRadius = std::round((r[0] + r[1] + r[2] + r[3]) * 0.25);
    if (*largest - *smallest > std::max(*largest * 0.15, 3.0))
        aperture.cornerRadii = CornerRadii{r[0], r[1], r[2], r[3]};
    return aperture;
}

} // namespace BezelDetector
