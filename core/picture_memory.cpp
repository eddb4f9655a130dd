// SPDX-License-Identifier: MIT
#include "picture_memory.h"

#include <malloc.h>

namespace {

// glibc's own ceiling for the size it serves from a thread's heap rather than mapping it alone,
// and the free memory it then lets a heap keep at its top.
constexpr int largestHeapBlock = 32 * 1024 * 1024;
constexpr int keptAtTop = 2 * largestHeapBlock;

} // namespace

PictureMemoryReuse::PictureMemoryReuse() {
    ::mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, keptAtTop);
}

PictureMemoryReuse::~PictureMemoryReuse() {
    ::malloc_trim(0);
}
