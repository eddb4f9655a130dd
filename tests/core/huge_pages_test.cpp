// SPDX-License-Identifier: MIT
#include "huge_pages.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The advice changes how memory is backed, never what it holds or whether it may be used: ranges
// that hold whole huge pages, ranges that hold none and empty ones.
TEST(HugePages, AdvisedMemoryHoldsWhatIsWrittenToIt) {
    constexpr qsizetype size = qsizetype(9) * 1024 * 1024;
    const std::unique_ptr<unsigned char, void (*)(void *)> buffer(
        static_cast<unsigned char *>(std::malloc(size)), std::free);
    ASSERT_TRUE(buffer);
    const struct {
        qsizetype offset;
        qsizetype length;
    } ranges[] = {{0, size}, {4097, size - 8195}, {100, 5000}, {size / 2, 0}};
    for (const auto &range : ranges) {
        SCOPED_TRACE(range.offset);
        unsigned char *data = buffer.get() + range.offset;
        HugePages::advise(data, range.length);
        std::memset(data, 0x5a, size_t(range.length));
        for (qsizetype i = 0; i < range.length; i += 4093)
            ASSERT_EQ(data[i], 0x5a);
    }
    HugePages::advise(nullptr, 0);
}

} // namespace
