// SPDX-License-Identifier: MIT
// The compiled-in icon renditions that stand in for the icon theme in an uninstalled build.
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

class DesktopIconResource : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIconResource, HoldsTransparentSquareRenditionOfItsSize) {
    const int size = GetParam();
    const QString path = QStringLiteral(":/icons/%1x%1/" SHOTMOUNT_APP_ID ".png").arg(size);
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString() << " is not among the compiled-in resources";
    EXPECT_EQ(image.size(), QSize(size, size)) << path.toStdString();
    EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString() << " has no alpha channel";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << path.toStdString() << " does not have a transparent corner";
}

INSTANTIATE_TEST_SUITE_P(EveryInstalledSize, DesktopIconResource, ::testing::Values(SHOTMOUNT_ICON_SIZES));

} // namespace
