// SPDX-License-Identifier: MIT
#include "huge_pages.h"

#include <cstdint>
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

} // namespace HugePages
