// SPDX-License-Identifier: MIT
#include "device_category.h"

#include "values_printers.h"

#include <gtest/gtest.h>

namespace {

using C = DeviceCategory;

// The order of allCases is part of the check, because the lists are compared element by element.
// Each row then gives the raw value, label and rotation expected of a category, so a new category
// needs both a place in the list and a row.
TEST(DeviceCategory, Cases) {
    EXPECT_EQ(C::allCases(), (QList<C>{C::iPhone, C::iPad, C::mac, C::watch, C::other}));
    const struct {
        C category;
        const char *raw, *label;
        bool rotates;
    } cases[] = {
        {C::iPhone, "iPhone", "iPhone", true}, {C::iPad, "iPad", "iPad", true},
        {C::mac, "mac", "Mac", false},         {C::watch, "watch", "Watch", false},
        {C::other, "other", "その他", false},
    };
    // Text goes through fromUtf8 because one label is not ASCII.
    for (const auto &c : cases) {
        EXPECT_EQ(C(c.category).rawValue(), QString::fromUtf8(c.raw));
        EXPECT_EQ(C(c.category).id(), QString::fromUtf8(c.raw));
        EXPECT_EQ(C(c.category).label(), QString::fromUtf8(c.label));
        EXPECT_EQ(C(c.category).rotates(), c.rotates) << c.raw;
        // The way back from raw value to category must undo rawValue for each row.
        EXPECT_EQ(C::fromRawValue(QString::fromUtf8(c.raw)), c.category) << c.raw;
    }
    // "Mac" is the label, not the raw value "mac", and "iphone" differs only in case: the lookup
    // takes exact raw values.
    EXPECT_FALSE(C::fromRawValue(QStringLiteral("Mac")));
    EXPECT_FALSE(C::fromRawValue(QStringLiteral("iphone")));
}

TEST(DeviceCategory, OfModelName) {
    // Case does not matter, but some words must stand alone: "AW Ultra" is a watch while "AWESOME
    // Phone" is not, and "Mac Studio" is a mac while "Macintosh" is not. An empty name falls to
    // other.
    const std::pair<const char *, C> cases[] = {
        {"iPhone 15 Pro", C::iPhone},
        {"IPHONE", C::iPhone},
        {"iPad (A16)", C::iPad},
        {"iPadOS Frame", C::iPad},
        {"Apple Watch Ultra 2", C::watch},
        {"AW Ultra", C::watch},
        {"apple watch se", C::watch},
        {"AWESOME Phone", C::other},
        {"MacBook Air 13-inch", C::mac},
        {"iMac 24-inch", C::mac},
        {"Mac Studio", C::mac},
        {"Mac", C::mac},
        {"MAC", C::mac},
        {"Studio Display", C::mac},
        {"Pro Display XDR", C::mac},
        {"Macintosh", C::other},
        {"Pixel 8", C::other},
        {"", C::other},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(C::of(QString::fromUtf8(name)), expected) << name;
}

TEST(DeviceCategory, ShortName) {
    // The category decides what is cut: "iPhone 15" stays whole under other. Nothing is cut when
    // no model would remain, or when only a parenthesis follows, as in "iPad (A16)".
    const std::tuple<C, const char *, const char *> cases[] = {
        {C::iPhone, "iPhone 15 Pro", "15 Pro"},
        {C::iPhone, "IPHONE  16", "16"},
        {C::iPhone, "iPhone", "iPhone"},
        {C::iPhone, "iPhone ", "iPhone "},
        {C::iPad, "iPad (A16)", "iPad (A16)"},
        {C::iPad, "iPad Air 5th Gen (2022)", "Air 5th Gen (2022)"},
        {C::watch, "Apple Watch Ultra 2", "Ultra 2"},
        {C::watch, "AW Ultra", "AW Ultra"},
        {C::mac, "MacBook Air 13-inch", "MacBook Air 13-inch"},
        {C::other, "iPhone 15", "iPhone 15"},
    };
    for (const auto &[category, name, expected] : cases)
        EXPECT_EQ(category.shortName(QString::fromUtf8(name)), QString::fromUtf8(expected))
            << category.rawValue().toStdString() << ": " << name;
}

} // namespace
