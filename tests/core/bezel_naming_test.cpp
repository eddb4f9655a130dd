// SPDX-License-Identifier: MIT
#include "bezel_naming.h"

#include "values_printers.h"

#include <gtest/gtest.h>

namespace {

using O = BezelOrientation;
// Used in the tables for both absent text and absent orientation, since nullopt converts to an
// empty optional of either type.
constexpr std::nullopt_t none = std::nullopt;

// One row of the Parse table. A folder of none means that no folder is passed, while "" passes a
// folder whose name is empty, so the two are separate inputs. The other optionals say which fields
// the parser must leave unset.
struct ParseCase {
    const char *fileName;
    std::optional<const char *> folder;
    std::optional<const char *> model, color;
    std::optional<O> orientation;
    std::optional<const char *> variant;
};

// Keeps absent apart from empty: none stays nullopt, while "" would become a set optional holding
// an empty QString.
std::optional<QString> text(std::optional<const char *> value) {
    return value ? std::optional<QString>(QString::fromUtf8(*value)) : std::nullopt;
}

// Compares the whole BezelMeta, so a row also fails when the parser fills a field that should stay
// unset. In "AW Ultra 2 - 49mm - Natural - Portrait.png" the model is expected to gain the long
// "Apple Watch" prefix and the size, which leaves Natural as the color and Portrait as the
// orientation.
TEST(BezelNaming, Parse) {
    // Position matters in several rows. "45mm" joins the model when it comes before the color, but
    // joins the color in "Apple Watch - Black - 45mm.png". With two orientations in a name the
    // last one counts, so "X - Portrait - Landscape.png" is landscape.
    const ParseCase cases[] = {
        {"iPhone 15 Pro - Black Titanium - Portrait.png", none, "iPhone 15 Pro", "Black Titanium",
         O::portrait, none},
        {"Bezel-iPhone 15 - Blue Landscape.png", none, "iPhone 15", "Blue", O::landscape, none},
        {"Apple Watch Series 9 - 45mm - Midnight.png", none, "Apple Watch Series 9 45mm", "Midnight", none,
         none},
        {"AW Ultra 2 - 49mm - Natural - Portrait.png", none, "Apple Watch Ultra 2 49mm", "Natural",
         O::portrait, none},
        {"iPad Air - 5th Gen (2022) - Space Gray.png", none, "iPad Air 5th Gen (2022)", "Space Gray", none,
         none},
        {"Flip Phone - Black - Outer Closed.png", none, "Flip Phone", "Black", none, "Outer Closed"},
        {"Flip Phone - outer open.png", none, "Flip Phone", none, none, "Outer Open"},
        {"MacBook Air 13-inch Midnight.png", none, "MacBook Air 13-inch", "Midnight", none, none},
        {"iMac 24-inch.png", none, "iMac 24-inch", none, none, none},
        {"Pro Display XDR On Dark Background.png", none, "Pro Display XDR", "Dark Background", none, none},
        {"Black Titanium.png", "iPhone 15 Pro", "iPhone 15 Pro", "Black Titanium", none, none},
        {"iPhone 15 Pro Portrait.png", "iPhone 15 Pro", "iPhone 15 Pro", none, O::portrait, none},
        {"Portrait.png", "iPhone SE", "iPhone SE", none, O::portrait, none},
        {"iPhone 15 Pro.png", "PNG", none, none, none, none},
        {"iPhone 15 - iPhone 15 - Pink.png", none, "iPhone 15", "Pink", none, none},
        // Edge cases.
        {"bezel_ - Portrait.png", none, none, none, O::portrait, none},
        {"iPhone 15 Pro.png", none, none, none, none, none},
        {"iPhone 15 Pro.png", "Photoshop", none, none, none, none},
        {"iPhone 15 Pro.png", "landscape", none, none, none, none},
        {"iPhone 15 Pro.png", "Bezels", none, none, none, none},
        {"iPhone 15 Pro.png", "", none, none, none, none},
        {"X - Portrait - Landscape.png", none, "X", none, O::landscape, none},
        {"Apple Watch - Black - 45mm.png", none, "Apple Watch", "Black 45mm", none, none},
        {"Flip Phone - INNER OPEN.png", none, "Flip Phone", none, none, "Inner Open"},
        {"Flip Phone - Silver Inner Open.png", none, "Flip Phone", "Silver", none, "Inner Open"},
        {"iphone15pro.png", "iPhone 15 Pro (USB-C)", "iphone15pro", none, none, none},
        {"Black.png", "iPhone 15", "iPhone 15", "Black", none, none},
        {"MacBook Pro 16-inch .png", none, "MacBook Pro 16-inch", none, none, none},
        {"Portrait.png", none, none, none, O::portrait, none},
        {".png", "iPhone SE", "iPhone SE", none, none, none},
        {"Phone - 2nd gen - Red.png", none, "Phone 2nd gen", "Red", none, none},
        {"iPhone 15 - Blue - Portrait", none, "iPhone 15", "Blue", O::portrait, none},
    };
    for (const ParseCase &c : cases) {
        // The values are matched to BezelMeta by position, so this order must follow the order of
        // its members.
        const BezelMeta expected{text(c.model), text(c.color), c.orientation, text(c.variant)};
        const std::optional<QString> folder = text(c.folder);
        // The dash in the message marks a row without a folder, because an empty folder name
        // prints as ''.
        EXPECT_EQ(BezelNaming::parse(QString::fromUtf8(c.fileName), folder), expected)
            << "file '" << c.fileName << "' folder '" << c.folder.value_or("—") << "'";
    }
}

// The leading word is stripped repeatedly and in any letter case, but only when a separator
// follows it. "bezel_Bezel - iPhone 15 " loses "bezel_", then "Bezel - ", then the trailing space.
// "Bezel" alone stays, "bezel-" becomes empty, and the word is left alone inside a longer word or
// later in the name.
TEST(BezelNaming, OfficialName) {
    const std::pair<const char *, const char *> cases[] = {
        {"bezel_Bezel - iPhone 15 ", "iPhone 15"},
        {"Bezel", "Bezel"},
        {"bezel-", ""},
        {"\tBEZEL  iPad\t", "iPad"},
        {"iPhone bezel-15", "iPhone bezel-15"},
        {"Bezelled Phone", "Bezelled Phone"},
        // A tab is no separator: it ends the run, and the last trim brings the next word forward.
        {"bezel-\tbezel-X", "bezel-X"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(BezelNaming::officialName(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(BezelNaming, VariantsAndLabels) {
    // The comparison includes the order of the list, so a new variant has to be added here at its
    // exact place.
    EXPECT_EQ(BezelNaming::knownVariants(),
              (QStringList{QStringLiteral("Inner Open"), QStringLiteral("Outer Closed"),
                           QStringLiteral("Outer Open")}));
    EXPECT_EQ(BezelNaming::variantLabel(QStringLiteral("Inner Open")), QStringLiteral("内側の画面・開く"));
    EXPECT_EQ(BezelNaming::variantLabel(QStringLiteral("Outer Closed")),
              QStringLiteral("外側の画面・閉じる"));
    EXPECT_EQ(BezelNaming::variantLabel(QStringLiteral("Outer Open")), QStringLiteral("外側の画面・開く"));
    // An unknown variant comes back unchanged as its own label. The lookup is case-sensitive,
    // unlike parse(), which turns "outer open" into "Outer Open" first.
    EXPECT_EQ(BezelNaming::variantLabel(QStringLiteral("inner open")), QStringLiteral("inner open"));
}

// A generic folder says nothing about the device. The Parse table shows the effect: "iPhone 15
// Pro.png" gets no model from the folder "Photoshop", while "Black.png" takes its model from the
// folder "iPhone 15".
TEST(BezelNaming, GenericFolders) {
    for (const char *name : {"", "PNG", "photoshop", "Portrait", "LANDSCAPE", "Bezels", "bezel-iphone"})
        EXPECT_TRUE(BezelNaming::isGenericFolder(QString::fromUtf8(name))) << name;
    // A generic word must be the whole name: "png files" and "My Bezels" only contain one, so they
    // count as real names. "bezel-iphone" above is generic because of how it begins.
    for (const char *name : {"iPhone 15", "png files", "My Bezels"})
        EXPECT_FALSE(BezelNaming::isGenericFolder(QString::fromUtf8(name))) << name;
}

} // namespace
