// SPDX-License-Identifier: MIT
#include "huge_pages.h"

#include <QImage>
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

// Laid out as QImage lays out its own pixels, whatever the format and width, so that nothing that
// reads an image can tell the two apart.
TEST(HugePages, ImagesAreLaidOutAsQtLaysThemOut) {
    const QImage::Format formats[] = {
        QImage::Format_Mono,   QImage::Format_Grayscale8, QImage::Format_RGB888,  QImage::Format_RGB32,
        QImage::Format_ARGB32, QImage::Format_RGBA64,     QImage::Format_Indexed8};
    for (const QImage::Format format : formats) {
        for (const QSize size : {QSize(1, 1), QSize(13, 7), QSize(1333, 1001)}) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << ", " << size.width() << " x " << size.height());
            const QImage image = HugePages::image(size, format);
            const QImage qt(size, format);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), qt.size());
            EXPECT_EQ(image.format(), qt.format());
            EXPECT_EQ(image.bytesPerLine(), qt.bytesPerLine());
            EXPECT_EQ(image.sizeInBytes(), qt.sizeInBytes());
        }
    }
    EXPECT_TRUE(HugePages::image(QSize(0, 5), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(HugePages::image(QSize(5, 5), QImage::Format_Invalid).isNull());
}

} // namespace
