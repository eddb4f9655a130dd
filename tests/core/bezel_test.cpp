// SPDX-License-Identifier: MIT
#include "bezel.h"

#include "error.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// The sine and cosine of 45 degrees. The middle of a corner's arc lies radius * halfSqrt2 from the
// arc's centre on both axes, which lets the clip path tests place points just inside and just
// outside the curve.
constexpr double halfSqrt2 = std::numbers::sqrt2 / 2;

// The shared fixture, with all optional fields unset. The window is centred across the image (100
// + 800 + 100) but not down it (200 above, 300 below), so a turn in the wrong direction gives
// different numbers. Many expected values below are worked out from these sizes.
Bezel portraitBezel() {
    return {QStringLiteral("Phone"),
            QStringLiteral("phone.png"),
            1000,
            2000,
            {100, 200, 800, 1500, 40, std::nullopt},
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

// Sets every optional field for the sidecar text. The four radii differ so that swapped corners
// show up, the fractions test number output, and the quotes in the color test escaping.
Bezel fullBezel() {
    Bezel bezel = portraitBezel();
    bezel.aperture = {12.5, 30, 800, 1500.25, 55, CornerRadii{1, 2, 3, 4}};
    bezel.model = QStringLiteral("iPhone 15");
    bezel.orientation = BezelOrientation::landscape;
    bezel.color = QStringLiteral("Blue \"Sky\"");
    bezel.variant = QStringLiteral("Inner Open");
    return bezel;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // EXPECT is used because ASSERT cannot return from a function that has a result. If opening
    // fails, the test goes on with empty bytes and the caller's comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(BezelOrientation, RawValuesAndLabels) {
    EXPECT_EQ(BezelOrientation::allCases(),
              (QList<BezelOrientation>{BezelOrientation::portrait, BezelOrientation::landscape}));
    EXPECT_EQ(BezelOrientation(BezelOrientation::portrait).rawValue(), QStringLiteral("portrait"));
    EXPECT_EQ(BezelOrientation(BezelOrientation::landscape).label(), QStringLiteral("横"));
    EXPECT_EQ(BezelOrientation::fromRawValue(QStringLiteral("landscape")), BezelOrientation::landscape);
    // Raw values match by exact case, and a null string gives no orientation. The sidecar test
    // with "Portrait" relies on the same strictness.
    EXPECT_FALSE(BezelOrientation::fromRawValue(QStringLiteral("Portrait")));
    EXPECT_FALSE(BezelOrientation::fromRawValue(QString()));
}

TEST(CornerRadii, Fitted) {
    struct Case {
        CornerRadii radii;
        double width, height;
        CornerRadii expected;
    };
    // Radii shrink only when two of them do not fit along a shared edge. For 40 + 40 on a 60-wide
    // edge the factor is 60 / 80, which gives 30. A lone radius of 100 on a 50 edge becomes 50,
    // where a cap at half the edge would give 25. Negative and NaN radii become 0, and so do all
    // radii when a side is 0.
    const Case cases[] = {
        {CornerRadii::uniform(40), 60, 200, CornerRadii::uniform(30)},
        {{100, 0, 0, 0}, 50, 50, {50, 0, 0, 0}},
        {{10, 20, 30, 5}, 100, 100, {10, 20, 30, 5}},
        {{-5, 10, 10, 10}, 100, 100, {0, 10, 10, 10}},
        {CornerRadii::uniform(10), 0, 100, CornerRadii::uniform(0)},
        {CornerRadii::uniform(std::numeric_limits<double>::quiet_NaN()), 100, 100, CornerRadii::uniform(0)},
    };
    // NaN never compares equal, not even to itself, so the last row passes only if the result
    // really holds zeros.
    for (const Case &c : cases)
        EXPECT_EQ(c.radii.fitted(c.width, c.height), c.expected)
            << testing::PrintToString(c.radii) << " in " << c.width << "x" << c.height;
}

TEST(CornerRadii, RotationsAndSummaries) {
    // The order is top-left, top-right, bottom-right, bottom-left. After a clockwise turn the old
    // bottom-left radius, 4, sits at the top-left, hence {4, 1, 2, 3}.
    const CornerRadii r{1, 2, 3, 4};
    EXPECT_EQ(r.rotatedClockwise(), (CornerRadii{4, 1, 2, 3}));
    EXPECT_EQ(r.rotatedCounterClockwise(), (CornerRadii{2, 3, 4, 1}));
    EXPECT_EQ(r.rotatedClockwise().rotatedCounterClockwise(), r);
    EXPECT_DOUBLE_EQ(r.average(), 2.5);
    EXPECT_FALSE(r.isUniform());
    EXPECT_TRUE(CornerRadii::uniform(7).isUniform());
    // Without per-corner radii the single cornerRadius applies to all four corners. When both are
    // given, as in the next check, the per-corner values win and the 3 is ignored.
    EXPECT_EQ((Aperture{0, 0, 10, 10, 3, std::nullopt}).radii(), CornerRadii::uniform(3));
    EXPECT_EQ((Aperture{0, 0, 10, 10, 3, r}).radii(), r);
}

TEST(Aperture, ClipPathRoundsEachCornerWithItsFittedRadius) {
    // In image pixels with y down, like the aperture: the top-left radius belongs at (minX, minY)
    // and the bottom-right one at (maxX, maxY); the other two corners stay sharp.
    const Aperture aperture{10, 100, 100, 50, 0, CornerRadii{20, 0, 30, 0}};
    const QPainterPath path = aperture.clipPath();
    // With winding fill, overlapping pieces of a path stay filled; odd-even fill could cut holes
    // where they overlap.
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    EXPECT_EQ(path.boundingRect(), QRectF(10, 100, 100, 50));
    // Top-left (minX, minY): rounded off with radius 20.
    EXPECT_FALSE(path.contains(QPointF(11, 101)));
    // The middle of this arc is at 10 + 20 - 14.14 = 15.86 across and 105.86 down. One pixel
    // further in on both axes must be filled.
    EXPECT_TRUE(path.contains(QPointF(10 + 20 - 20 * halfSqrt2 + 1, 100 + 20 - 20 * halfSqrt2 + 1)));
    // Bottom-right (maxX, maxY): radius 30 fits the 50-high edge as it is.
    EXPECT_FALSE(path.contains(QPointF(109, 149)));
    // Here the middle of the arc is at 110 - 30 + 21.21 = 101.21 across and 141.21 down. The two
    // checks lie one pixel either side of it, so they pin the radius itself and not just the
    // presence of rounding.
    EXPECT_FALSE(path.contains(QPointF(110 - 30 + 30 * halfSqrt2 + 1, 150 - 30 + 30 * halfSqrt2 + 1)));
    EXPECT_TRUE(path.contains(QPointF(110 - 30 + 30 * halfSqrt2 - 1, 150 - 30 + 30 * halfSqrt2 - 1)));
    // Sharp corners stay filled to the very corner.
    EXPECT_TRUE(path.contains(QPointF(109.5, 100.5)));
    EXPECT_TRUE(path.contains(QPointF(10.5, 149.5)));
}

TEST(Aperture, ClipPathShrinksOversizedRadii) {
    // Radius 40 on a 60-wide window fits to 30: the outline becomes a stadium with flat sides.
    const QPainterPath path = Aperture{0, 0, 60, 200, 40, std::nullopt}.clipPath();
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 60, 200));
    // The two top arcs meet at x = 30, so the outline touches the top edge only there, and a point
    // just below it is inside.
    EXPECT_TRUE(path.contains(QPointF(30, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 100)));
    // The arc's centre is (30, 30), and this point is 28 away on both axes, about 39.6 in all,
    // which is more than the radius of 30. The next point mirrors it at the opposite corner.
    EXPECT_FALSE(path.contains(QPointF(2, 2)));
    EXPECT_FALSE(path.contains(QPointF(58, 198)));
}

TEST(Bezel, EffectiveOrientation) {
    Bezel bezel = portraitBezel();
    EXPECT_EQ(bezel.effectiveOrientation(), BezelOrientation::portrait);
    // Both sides are now 1500, and the tie goes to portrait. One more pixel of width tips it to
    // landscape although the image itself is still 1000 by 2000, so the window decides and not the
    // image.
    bezel.aperture.width = bezel.aperture.height;
    EXPECT_EQ(bezel.effectiveOrientation(), BezelOrientation::portrait)
        << "a square window counts as portrait";
    bezel.aperture.width += 1;
    EXPECT_EQ(bezel.effectiveOrientation(), BezelOrientation::landscape);
    bezel.orientation = BezelOrientation::portrait;
    EXPECT_EQ(bezel.effectiveOrientation(), BezelOrientation::portrait) << "a stated orientation wins";
}

// Asking for the orientation a bezel already has must return it as it is. The square window is the
// boundary case, since its portrait orientation is derived and not stated.
TEST(Bezel, TurnedToItsOwnOrientationIsUnchanged) {
    Bezel square = portraitBezel();
    square.aperture.width = square.aperture.height;
    EXPECT_EQ(square.turned(BezelOrientation::portrait), square);
    // The orientation stays unset here, while a real turn writes the new one into the result.
    EXPECT_FALSE(square.turned(BezelOrientation::portrait).orientation);
    EXPECT_EQ(square.quarterTurns(BezelOrientation::portrait), 0);
}

TEST(Bezel, TurnedToLandscapeAndBack) {
    const Bezel portrait = portraitBezel();
    const Bezel landscape = portrait.turned(BezelOrientation::landscape);
    // Quarter turns are counted clockwise, so 3 stands for a single counter-clockwise turn. The
    // way back below is 1, and the two add up to a full turn.
    EXPECT_EQ(portrait.quarterTurns(BezelOrientation::landscape), 3);
    EXPECT_EQ(landscape.imageWidth, 2000);
    EXPECT_EQ(landscape.imageHeight, 1000);
    // Turning counter-clockwise, the new x is the old y, 200, and the new y is the image width
    // less the window's right edge, 1000 - (100 + 800) = 100. A clockwise turn would have put x at
    // 300.
    EXPECT_EQ(landscape.aperture, (Aperture{200, 100, 1500, 800, 40, std::nullopt}));
    EXPECT_EQ(landscape.orientation, BezelOrientation::landscape);
    EXPECT_EQ(landscape.name, portrait.name);
    // The turned bezel still names the same image file although its width and height are swapped.
    // quarterTurns() tells how far that image has to be rotated to match.
    EXPECT_EQ(landscape.bezelFile, portrait.bezelFile);

    const Bezel back = landscape.turned(BezelOrientation::portrait);
    EXPECT_EQ(landscape.quarterTurns(BezelOrientation::portrait), 1);
    // A round trip restores the sizes and the window but not the unset orientation, which is now
    // stated as portrait.
    Bezel expected = portrait;
    expected.orientation = BezelOrientation::portrait;
    EXPECT_EQ(back, expected);
}

TEST(Bezel, TurnedOffCentreApertureFollowsTheImage) {
    // A window hugging the top-left of a portrait image ends at the bottom-left after a
    // counter-clockwise turn, and at the top-right after a clockwise one.
    Bezel bezel = portraitBezel();
    bezel.aperture = {10, 20, 300, 400, 0, std::nullopt};
    // The old right edge is 10 + 300 = 310, so the window now starts 1000 - 310 = 690 down, and
    // its old y of 20 becomes its x.
    EXPECT_EQ(bezel.turned(BezelOrientation::landscape).aperture,
              (Aperture{20, 1000 - 310, 400, 300, 0, {}}));
    // The stated orientation makes the same 1000 by 2000 bezel count as landscape, which brings
    // the clockwise turn into play. The old bottom edge, 20 + 400 = 420, gives an x of 2000 - 420
    // = 1580, and the old x becomes y.
    bezel.orientation = BezelOrientation::landscape;
    EXPECT_EQ(bezel.turned(BezelOrientation::portrait).aperture, (Aperture{2000 - 420, 10, 400, 300, 0, {}}));
}

TEST(Bezel, TurnedRotatesPerCornerRadii) {
    Bezel portrait = portraitBezel();
    portrait.aperture.cornerRadii = CornerRadii{1, 2, 3, 4};
    // The radii must move with their corners: after a counter-clockwise turn the old top-right
    // radius, 2, is at the top-left.
    EXPECT_EQ(portrait.turned(BezelOrientation::landscape).aperture.cornerRadii, (CornerRadii{2, 3, 4, 1}));

    Bezel landscape = portrait;
    landscape.orientation = BezelOrientation::landscape;
    EXPECT_EQ(landscape.turned(BezelOrientation::portrait).aperture.cornerRadii, (CornerRadii{4, 1, 2, 3}));
}

// With no model set, the name is used, and both are cleaned of the leading word and of outer
// spaces.
TEST(Bezel, ModelName) {
    Bezel bezel = portraitBezel();
    bezel.name = QStringLiteral("bezel - iPhone 15");
    EXPECT_EQ(bezel.modelName(), QStringLiteral("iPhone 15"));
    bezel.model = QStringLiteral(" Bezel_iPhone 16 ");
    EXPECT_EQ(bezel.modelName(), QStringLiteral("iPhone 16"));
    // Assigning QString() leaves the optional set with an empty string inside. It does not fall
    // back to the name, which would still give "iPhone 15".
    bezel.model = QString();
    EXPECT_EQ(bezel.modelName(), QString()) << "an empty model is still the model";
}

TEST(BezelSidecar, WritesTheExactTextAndReadsItBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("phone.json"));
    const Bezel bezel = fullBezel();
    bezel.write(path);
    // The whole text is pinned: sorted keys, two-space indents, a space on both sides of the
    // colon, whole numbers without a decimal point, and no line break at the end.
    EXPECT_EQ(readAll(path).toStdString(), R"({
  "aperture" : {
    "cornerRadii" : {
      "bottomLeft" : 4,
      "bottomRight" : 3,
      "topLeft" : 1,
      "topRight" : 2
    },
    "cornerRadius" : 55,
    "height" : 1500.25,
    "width" : 800,
    "x" : 12.5,
    "y" : 30
  },
  "bezelFile" : "phone.png",
  "color" : "Blue \"Sky\"",
  "imageHeight" : 2000,
  "imageWidth" : 1000,
  "model" : "iPhone 15",
  "name" : "Phone",
  "orientation" : "landscape",
  "variant" : "Inner Open"
})");
    EXPECT_EQ(Bezel::load(path), bezel);
}

TEST(BezelSidecar, ImageSizesBeyondTheExactDoublesReadBackUnchanged) {
    Bezel bezel = portraitBezel();
    // This is 2^53 + 1, the first whole number a double cannot hold; going through a double would
    // turn it into 9007199254740992. The height, the largest qint64, would round up out of range,
    // so both writing and reading must keep integers as integers.
    bezel.imageWidth = 9007199254740993;
    bezel.imageHeight = std::numeric_limits<qint64>::max();
    EXPECT_TRUE(bezel.encoded().contains("\"imageWidth\" : 9007199254740993"));
    EXPECT_EQ(Bezel::decode(bezel.encoded()), bezel);
}

TEST(BezelSidecar, OmitsAbsentOptionals) {
    const QString text = QString::fromUtf8(portraitBezel().encoded());
    // An absent optional must not be written as null either. The search covers the whole text, so
    // the fixture's name and file must not contain these words.
    for (const char *key : {"cornerRadii", "model", "orientation", "color", "variant", "null"})
        EXPECT_FALSE(text.contains(QLatin1String(key))) << key << " written in\n" << text.toStdString();
    EXPECT_EQ(Bezel::decode(portraitBezel().encoded()), portraitBezel());
}

TEST(BezelSidecar, ReadsAnyOrderNullsAndUnknownMembers) {
    const Bezel bezel = Bezel::decode(R"({"name":"Phone","model":null,"extra":[1,2],"orientation":null,
        "imageHeight":2000,"imageWidth":1e3,"bezelFile":"ph\u006fne.png","color":null,"variant":null,
        "aperture":{"y":200,"x":100,"height":1500,"width":800,"cornerRadius":40,"cornerRadii":null}})");
    EXPECT_EQ(bezel, portraitBezel());
}

TEST(BezelSidecar, RejectsBadDocuments) {
    const QByteArray aperture = R"("aperture":{"x":1,"y":2,"width":3,"height":4,"cornerRadius":0})";
    // Ends in a comma, so a member must follow it. Most cases join these two valid fragments and
    // break one thing only, which ties the failure to the reason in "why".
    const QByteArray head = R"({"name":"N","bezelFile":"f.png","imageWidth":10,"imageHeight":20,)";
    const struct {
        const char *why;
        QByteArray json;
    } cases[] = {
        {"not JSON", "{\"name\":"},
        {"not an object", "[1]"},
        {"missing name", R"({"bezelFile":"f.png","imageWidth":10,"imageHeight":20,)" + aperture + "}"},
        {"null required member", head + R"("aperture":null})"},
        {"missing aperture member", head + R"("aperture":{"x":1,"y":2,"width":3,"height":4}})"},
        {"number as string",
         R"({"name":"N","bezelFile":"f.png","imageWidth":"10","imageHeight":20,)" + aperture + "}"},
        {"fractional pixel size",
         R"({"name":"N","bezelFile":"f.png","imageWidth":10.5,"imageHeight":20,)" + aperture + "}"},
        {"model not a string", head + aperture + R"(,"model":5})"},
        {"capitalised orientation", head + aperture + R"(,"orientation":"Portrait"})"},
        {"incomplete corner radii", head +
                                        R"("aperture":{"x":1,"y":2,"width":3,"height":4,"cornerRadius":0,
                                           "cornerRadii":{"topLeft":1,"topRight":1,"bottomRight":1}}})"},
    };
    for (const auto &c : cases) {
        // EXPECT_THROW could not look at the message, so the exception is caught by hand.
        // ADD_FAILURE does not stop the loop, and the remaining cases still run.
        try {
            Bezel::decode(c.json);
            ADD_FAILURE() << c.why << ": read without an error";
        } catch (const JsonError &error) {
            EXPECT_FALSE(error.description().isEmpty()) << c.why;
        }
    }
    // Without this check a slip in the shared fragments could make the cases fail for the wrong
    // reason and still pass the test.
    EXPECT_NO_THROW(Bezel::decode(head + aperture + "}")) << "the valid base of the cases above";
}

TEST(BezelSidecar, RefusesNonFiniteNumbersAndKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("phone.json"));
    // A good file has to exist first, so that the failed writes have something they could damage.
    portraitBezel().write(path);
    const QByteArray before = readAll(path);

    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Bezel bezel = portraitBezel();
        // One bad value in one corner is enough to refuse the whole bezel.
        bezel.aperture.cornerRadii = CornerRadii{0, 0, bad, 0};
        EXPECT_THROW(bezel.encoded(), JsonError) << bad;
        EXPECT_THROW(bezel.write(path), JsonError) << bad;
    }
    EXPECT_EQ(readAll(path), before);
    // The failed writes must not leave a partial or temporary file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("phone.json")});
}

TEST(BezelSidecar, FileFailuresCarryTheSystemMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    try {
        // A missing file is a FileError, while unreadable contents are a JsonError. A JsonError
        // here would not be caught below and would fail the test.
        Bezel::load(dir.filePath(QStringLiteral("missing.json")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const FileError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    // write() does not create missing folders.
    EXPECT_THROW(portraitBezel().write(dir.filePath(QStringLiteral("no/such/folder/phone.json"))), FileError);
}

} // namespace
