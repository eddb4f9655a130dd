// SPDX-License-Identifier: MIT
#pragma once

// While many threads decode pictures of a few megabytes one after another, the allocator is to
// keep what they free for the next picture instead of handing it back to the kernel at once: each
// return costs every core running the process a TLB flush, and each fresh picture a page fault and
// a cleared page for every 4 KiB (a folder import on 15 cores took a sixth more wall time so). Held
// for the length of such work; the free memory kept is returned when it ends. The allocator's
// thresholds stay where this sets them, which is where glibc's own adjustment settles once it has
// freed a large picture.
class PictureMemoryReuse {
public:
    PictureMemoryReuse();
    ~PictureMemoryReuse();
    PictureMemoryReuse(const PictureMemoryReuse &) = delete;
    PictureMemoryReuse &operator=(const PictureMemoryReuse &) = delete;
};
