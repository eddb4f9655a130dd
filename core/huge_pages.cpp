// SPDX-License-Identifier: MIT
#include "huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace HugePages {

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(2) * 1024 * 1024;

std::uintptr_t pageSize() {
    static const auto size = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    return size;
}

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

Populating::Populating(void *data, qsizetype size, qsizetype from) {
    if (size < qsizetype(hugePage))
        return; // a small buffer is written before a thread would start
    char *const start = static_cast<char *>(data);
    const auto populate = [](char *begin, char *end) {
        const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(pageSize() - 1);
        const auto last = reinterpret_cast<std::uintptr_t>(end);
        // A kernel without it (before 5.14) refuses; the writer then faults as usual.
        if (first < last)
            ::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
    };
    try {
        thread_ = std::thread([=] {
            populate(start + from, start + size);
            populate(start, start + from);
        });
    } catch (const std::system_error &) {
        // No thread to spare: the writer faults the pages in itself.
    }
}

Populating::~Populating() {
    if (thread_.joinable())
        thread_.join();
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
