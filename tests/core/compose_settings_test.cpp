// SPDX-License-Identifier: MIT
#include "compose_settings.h"
#include "error.h"
#include "json_writer.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The components are in the order r, g, b, a. Using two different colours lets the gradient tests
// notice a swapped start and end.
const RGBAColor red{1, 0, 0, 1};
const RGBAColor blue{0, 0, 1, 1};

// Fixtures need an object at the top level, because object() returns an empty one for anything
// else. The check on the parse error keeps a typo in a fixture from passing as an expected read
// failure.
QJsonObject parse(const char *json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "fixture is not JSON: " << json;
    return document.object();
}

// The description of the JsonError reading json throws, or "" when it reads.
QString backgroundReadError(const char *json) {
    try {
        BackgroundStyle::fromJson(parse(json));
    } catch (const JsonError &error) {
        return error.description();
    }
    // A JsonError with an empty description would look the same as a successful read, so a caller
    // that checks for non-empty text tests the throw and the message together.
    return {};
}

TEST(RGBAColor, StoresComponentsOutsideTheUnitRangeUnchanged) {
    const RGBAColor color{2, -1, 0.5, 1};
    EXPECT_EQ(color.r, 2);
    EXPECT_EQ(color.g, -1);
    EXPECT_EQ(color.b, 0.5);
    EXPECT_EQ(color, (RGBAColor{2, -1, 0.5, 1}));
    EXPECT_NE(color, (RGBAColor{1, 0, 0.5, 1})) << "equality must not compare clamped values";
    EXPECT_EQ(RGBAColor::fromJson(color.toJson()), color);
    // QJsonObject keeps its keys sorted, hence a, b, g, r and not the order of the members.
    EXPECT_EQ(QJsonDocument(color.toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"a":1,"b":0.5,"g":-1,"r":2})"));
}

TEST(RGBAColor, PaintingColourCarriesTheComponents) {
    const QColor color = RGBAColor{1, 0.5, 0, 0.25}.color();
    EXPECT_TRUE(color.isValid());
    // QColor's equality also compares the colour spec, so being equal to its own RGB conversion
    // shows that the colour is plain RGB.
    EXPECT_EQ(color, color.convertTo(QColor::Rgb));
    // QColor stores RGB channels in 16 bits, so 0.5 comes back as 32768 / 65535, about 0.500008.
    // The tolerance leaves room for that.
    EXPECT_NEAR(color.redF(), 1, 1e-4);
    EXPECT_NEAR(color.greenF(), 0.5, 1e-4);
    EXPECT_NEAR(color.blueF(), 0, 1e-4);
    EXPECT_NEAR(color.alphaF(), 0.25, 1e-4);
}

TEST(RGBAColor, PaintingColourClampsOutOfRangeComponents) {
    // Clamping happens only here, on the way to QColor; the stored components keep their values,
    // as the first test shows. Without it QColor would treat red 2 as extended RGB and alpha 1.5
    // as invalid.
    const QColor color = RGBAColor{2, -1, 0.5, 1.5}.color();
    ASSERT_TRUE(color.isValid()) << "an alpha above 1 must not give an invalid colour";
    EXPECT_EQ(color, color.convertTo(QColor::Rgb))
        << "out-of-range components must not switch to extended RGB";
    EXPECT_EQ(color.red(), 255);
    EXPECT_EQ(color.green(), 0);
    // 0.5 is half of 255, which is 127.5, and ends up as 128.
    EXPECT_EQ(color.blue(), 128);
    EXPECT_EQ(color.alpha(), 255);
}

TEST(RGBAColor, EveryComponentIsRequiredAndNumeric) {
    // The rows leave out a, leave out r, and then give a null, a string and a boolean. No
    // component has a default, not even alpha, and nothing is converted to a number.
    const char *const broken[] = {
        R"({"r":1,"g":1,"b":1})",          R"({"g":1,"b":1,"a":1})",
        R"({"r":1,"g":null,"b":1,"a":1})", R"({"r":1,"g":1,"b":"1","a":1})",
        R"({"r":1,"g":1,"b":1,"a":true})",
    };
    for (const char *json : broken)
        EXPECT_THROW(RGBAColor::fromJson(parse(json)), JsonError) << json;
    EXPECT_THROW(RGBAColor::fromJson(QJsonValue(1)), JsonError);
    // Members are found by key, so their order is free and the extra "x" is ignored.
    EXPECT_EQ(RGBAColor::fromJson(parse(R"({"a":0.5,"r":0.1,"g":0.2,"b":0.3,"x":9})")),
              (RGBAColor{0.1, 0.2, 0.3, 0.5}));
}

TEST(BackgroundStyle, EveryFormReadsBackExactly) {
    // Angles must come back as given: -45 and 405.5 are not brought into the range 0 to 360. The
    // thirds have no short decimal form, so they are exact only if numbers are written with enough
    // digits.
    const BackgroundStyle styles[] = {
        BackgroundStyle::solid({1, 1, 1, 1}),
        BackgroundStyle::solid({2, -1, 0.5, 1}),
        BackgroundStyle::gradient(red, blue, 90),
        BackgroundStyle::gradient(red, blue, -45),
        BackgroundStyle::gradient(red, blue, 405.5),
        BackgroundStyle::gradient({0.1, 0.2, 0.3, 0.4}, {1.0 / 3, 2.0 / 3, 1e-9, 0}, 0.1),
        BackgroundStyle::transparent(),
    };
    for (const BackgroundStyle &style : styles) {
        // The value goes through real text and a fresh parse, not just through toJson() and
        // fromJson(), so that the number formatting of JsonWriter is tested too.
        const QByteArray written = JsonWriter::write(ComposeSettings{style}.toJson());
        const ComposeSettings read = ComposeSettings::fromJson(QJsonDocument::fromJson(written).object());
        EXPECT_EQ(read.background, style) << written.constData();
    }
}

TEST(BackgroundStyle, WritesTheDocumentedObjects) {
    // The case name is the only key, and its payload is an object below it. The colour of solid
    // sits one level deeper under "_0", and transparent still needs an empty object.
    const struct {
        BackgroundStyle style;
        const char *json;
    } cases[] = {
        {BackgroundStyle::solid({1, 1, 1, 1}),
         R"({"background":{"solid":{"_0":{"a":1,"b":1,"g":1,"r":1}}}})"},
        {BackgroundStyle::gradient(red, blue, 90),
         R"({"background":{"gradient":{"angleDegrees":90,"end":{"a":1,"b":1,"g":0,"r":0},)"
         R"("start":{"a":1,"b":0,"g":0,"r":1}}}})"},
        {BackgroundStyle::transparent(), R"({"background":{"transparent":{}}})"},
    };
    // QJsonObject comparison ignores the order and layout of the text; the next test checks those.
    for (const auto &c : cases)
        EXPECT_EQ(ComposeSettings{c.style}.toJson(), parse(c.json)) << c.json;
}

TEST(BackgroundStyle, GradientIsWrittenInSortedPrettyForm) {
    // The sorting has to hold at each level: "end" comes before "start" although gradient() takes
    // the start first.
    EXPECT_EQ(JsonWriter::write(BackgroundStyle::gradient(red, blue, 90).toJson()), QByteArray(R"({
  "gradient" : {
    "angleDegrees" : 90,
    "end" : {
      "a" : 1,
      "b" : 1,
      "g" : 0,
      "r" : 0
    },
    "start" : {
      "a" : 1,
      "b" : 0,
      "g" : 0,
      "r" : 1
    }
  }
})"));
}

TEST(BackgroundStyle, UnknownMembersBesideTheCaseAreIgnored) {
    // Only known case names are counted, so "other" neither selects a case nor makes this a second
    // one.
    EXPECT_EQ(BackgroundStyle::fromJson(parse(R"({"solid":{"_0":{"r":1,"g":0,"b":0,"a":1}},"other":5})")),
              BackgroundStyle::solid(red));
    EXPECT_EQ(BackgroundStyle::fromJson(parse(R"({"transparent":{}})")), BackgroundStyle::transparent());
    EXPECT_EQ(BackgroundStyle::fromJson(parse(R"({"transparent":{"x":1}})")), BackgroundStyle::transparent());
}

TEST(BackgroundStyle, NoneOrSeveralCasesFailWithTheCountMessage) {
    const QString message = QStringLiteral("Invalid number of keys found, expected one.");
    EXPECT_EQ(backgroundReadError(R"({})"), message);
    EXPECT_EQ(backgroundReadError(R"({"other":{}})"), message);
    EXPECT_EQ(backgroundReadError(R"({"solid":{"_0":{"r":1,"g":0,"b":0,"a":1}},"transparent":{}})"), message);
    // The empty gradient and solid payloads would each fail by themselves, yet the count message
    // is expected. The number of cases must therefore be checked before a payload is read.
    EXPECT_EQ(backgroundReadError(R"({"gradient":{},"solid":{},"transparent":{}})"), message);
}

TEST(BackgroundStyle, MissingNullOrMistypedPayloadFails) {
    // Each row names exactly one case, so the count is right and the payload causes the failure.
    // The sixth row holds a complete colour but without the "_0" level, which must not be accepted
    // as a short form.
    const char *const broken[] = {
        R"({"transparent":null})",
        R"({"transparent":[]})",
        R"({"solid":{}})",
        R"({"solid":{"_0":null}})",
        R"({"solid":{"_0":{"r":1,"g":0,"b":0}}})",
        R"({"solid":{"r":1,"g":0,"b":0,"a":1}})",
        R"({"gradient":{"start":{"r":1,"g":0,"b":0,"a":1},"end":{"r":0,"g":0,"b":1,"a":1}}})",
        R"({"gradient":{"start":{"r":1,"g":0,"b":0,"a":1},"end":{"r":0,"g":0,"b":1,"a":1},"angleDegrees":"90"}})",
        R"({"gradient":{"start":{"r":1,"g":0,"b":0,"a":1},"end":null,"angleDegrees":90}})",
        R"({"gradient":{"end":{"r":0,"g":0,"b":1,"a":1},"angleDegrees":90}})",
    };
    for (const char *json : broken) {
        const QString error = backgroundReadError(json);
        EXPECT_FALSE(error.isEmpty()) << "read without error: " << json;
    }
    // A bare case name is no short form either. The value is built directly because parse() can
    // only return objects.
    EXPECT_THROW(BackgroundStyle::fromJson(QJsonValue(QStringLiteral("solid"))), JsonError);
}

TEST(ComposeSettings, BackgroundIsRequired) {
    EXPECT_THROW(ComposeSettings::fromJson(parse(R"({})")), JsonError);
    EXPECT_THROW(ComposeSettings::fromJson(parse(R"({"background":null})")), JsonError);
    // A default QJsonValue is null, so this covers settings that are not an object at all, after
    // the missing and the null background above.
    EXPECT_THROW(ComposeSettings::fromJson(QJsonValue()), JsonError);
    EXPECT_EQ(ComposeSettings::fromJson(parse(R"({"background":{"transparent":{}},"extra":1})")),
              ComposeSettings{BackgroundStyle::transparent()});
}

TEST(ComposeSettings, NonFiniteNumbersCannotBeWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The bad value sits in a colour component, in the angle and in the alpha of the end colour,
    // so no single field can be the only one checked.
    const BackgroundStyle styles[] = {
        BackgroundStyle::solid({nan, 0, 0, 1}),
        BackgroundStyle::gradient(red, blue, infinity),
        BackgroundStyle::gradient(red, {0, 0, 1, -infinity}, 0),
    };
    // QJsonDocument would write such numbers as null, which could not be read back as a colour or
    // an angle, so an error is wanted when writing. toJson() runs inside the check too, and either
    // step may be the one that throws.
    for (const BackgroundStyle &style : styles)
        EXPECT_THROW(JsonWriter::write(ComposeSettings{style}.toJson()), JsonError);
}

TEST(ComposeSettings, EqualityFollowsTheCaseAndPayload) {
    EXPECT_EQ(BackgroundStyle::gradient(red, blue, 90), BackgroundStyle::gradient(red, blue, 90));
    EXPECT_NE(BackgroundStyle::gradient(red, blue, 90), BackgroundStyle::gradient(blue, red, 90));
    // 450 degrees is 90 plus a full turn and points the same way, but the angles are compared as
    // stored.
    EXPECT_NE(BackgroundStyle::gradient(red, blue, 90), BackgroundStyle::gradient(red, blue, 450));
    // A gradient from red to red would look like solid red, yet the two are different cases and so
    // never equal.
    EXPECT_NE(BackgroundStyle::solid(red), BackgroundStyle::gradient(red, red, 0));
    EXPECT_NE(ComposeSettings{BackgroundStyle::solid(red)}, ComposeSettings{BackgroundStyle::transparent()});
}

} // namespace
