// SPDX-License-Identifier: MIT
#include "huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sys/mman.h>

namespace HugePages {

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(2) * 1024 * 1024;

} // namespace

void advise(void *data, qsizetype size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (start + std::uintptr_t(size)) & ~(hugePage - 1);
    // A refusal (no such pages, an old kernel) leaves ordinary pages, which serve as well.
    if (size > 0 && first < last)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

void *allocate(qsizetype size) {
    if (size < qsizetype(hugePage / 2))
        return std::malloc(size_t(std::max<qsizetype>(size, 1)));
    const size_t whole = (size_t(size) + hugePage - 1) & ~(hugePage - 1);
    void *data = nullptr;
    if (::posix_memalign(&data, hugePage, whole) != 0)
        return nullptr;
    advise(data, qsizetype(whole));
    return data;
}

QImage image(QSize size, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth == 0)
        return {};
    // Scan lines padded to 32 bits, as QImage lays them out itself.
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return {};
    void *const pixels = allocate(qsizetype(bytesPerLine * size.height()));
    if (!pixels)
        return {};
    QImage image(static_cast<uchar *>(pixels), size.width(), size.height(), qsizetype(bytesPerLine), format,
                 std::free, pixels);
    if (image.isNull())
        std::free(pixels);
    return image;
}

} // namespace HugePages
