// SPDX-License-Identifier: MIT
#include "error.h"
#include "json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Checks the exact text JsonWriter::write gives for Qt's JSON values: layout, key order, numbers,
// string escapes and the refusal of non-finite numbers. Most number tests wrap the value in a
// one-element array, and several parse the text again with QJsonDocument to show that nothing was
// lost. Integers held as qint64 and numbers held as double are tested apart, because they part
// ways above 2^53.
QByteArray written(double number) {
    return JsonWriter::write(QJsonArray{number});
}

// The text the writer gives a lone number, without the surrounding array.
QByteArray numberText(double number) {
    const QByteArray text = written(number);
    // The text is "[", a newline and two spaces, then the number, a newline and "]". That is 4
    // characters before and 2 after: for 120 the whole is 9 long and 3 remain.
    return text.mid(4, text.size() - 6);
}

TEST(JsonWriter, IndentsTwoSpacesWithSpacedColonsAndSortedKeys) {
    const QJsonObject object{
        {QStringLiteral("zeta"), true},
        {QStringLiteral("alpha"),
         QJsonObject{{QStringLiteral("b"), 2}, {QStringLiteral("a"), QJsonArray{1, false}}}},
        {QStringLiteral("Mid"), QJsonValue::Null},
    };
    // "Mid" comes first because M (4D) is below a (61): the order is case-sensitive. The nested
    // object is sorted as well, and no newline follows the last brace.
    EXPECT_EQ(JsonWriter::write(object), QByteArray(R"({
  "Mid" : null,
  "alpha" : {
    "a" : [
      1,
      false
    ],
    "b" : 2
  },
  "zeta" : true
})"));
}

TEST(JsonWriter, EmptyContainersStayOnOneLine) {
    EXPECT_EQ(JsonWriter::write(QJsonArray{}), QByteArray("[]"));
    EXPECT_EQ(JsonWriter::write(QJsonObject{}), QByteArray("{}"));
    EXPECT_EQ(JsonWriter::write(QJsonObject{{QStringLiteral("list"), QJsonArray{}}}),
              QByteArray("{\n  \"list\" : []\n}"));
}

TEST(JsonWriter, SortsKeysByCodePoint) {
    // In UTF-16 order the astral character (a surrogate pair from 0xD83D) would come before U+FFFD.
    const QString astral = QString::fromUcs4(U"\U0001F600");
    // The values have no bearing on the order, and QJsonObject does not keep the order of
    // insertion.
    const QJsonObject object{{astral, 1},
                             {QStringLiteral("\uFFFD"), 2},
                             {QStringLiteral("é"), 3},
                             {QStringLiteral("a"), 4},
                             {QStringLiteral("B"), 5}};
    const QString text = QString::fromUtf8(JsonWriter::write(object));
    // Looked up in the expected order, which is 42, 61, E9, FFFD and 1F600. Each offset must then
    // be larger than the one before it.
    const qsizetype positions[] = {text.indexOf(u"\"B\""), text.indexOf(u"\"a\""), text.indexOf(u"\"é\""),
                                   text.indexOf(QStringLiteral("\"\uFFFD\"")), text.indexOf(u'"' + astral)};
    for (qsizetype i = 1; i < qsizetype(std::size(positions)); ++i)
        EXPECT_LT(positions[i - 1], positions[i]) << "key " << i << " out of order in\n"
                                                  << text.toStdString();
}

TEST(JsonWriter, WholeNumbersHaveNoFraction) {
    const struct {
        // 120 and 120.0 are the same double by the time they get here. 1e15 and 2^53 must come out
        // as plain digits without an exponent.
        double number;
        const char *text;
    } cases[] = {
        {120, "120"},
        {120.0, "120"},
        {0, "0"},
        {-7, "-7"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.number), QByteArray(c.text)) << c.number;
    // A qint64 is stored as an integer and not as a double, so this covers the other kind of
    // number.
    EXPECT_EQ(JsonWriter::write(QJsonArray{QJsonValue(qint64(42))}), QByteArray("[\n  42\n]"));
}

TEST(JsonWriter, IntegersBeyondTheExactDoublesAreWrittenDigitForDigit) {
    // 2^53 + 1 is the first integer a double cannot hold; through a double it would come out ...992.
    const struct {
        // Must stay qint64: as a double, the first case would already have become 9007199254740992
        // before reaching the writer.
        qint64 number;
        const char *text;
    } cases[] = {
        {9007199254740993, "9007199254740993"},
        {-9007199254740993, "-9007199254740993"},
        {std::numeric_limits<qint64>::max(), "9223372036854775807"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808"},
    };
    // The smallest qint64 has no positive counterpart in 64 bits, so code that negates first and
    // then prints digits would fail on it.
    for (const auto &c : cases) {
        const QByteArray text = JsonWriter::write(QJsonArray{QJsonValue(c.number)});
        EXPECT_EQ(text.toStdString(), std::string("[\n  ") + c.text + "\n]");
        const QJsonDocument read = QJsonDocument::fromJson(text);
        ASSERT_TRUE(read.isArray()) << "not JSON: " << text.constData();
        EXPECT_EQ(read.array().at(0).toInteger(), c.number) << c.text << " did not read back";
        // A second writing shows that the parsed value still counts as an integer.
        EXPECT_EQ(JsonWriter::write(read.array()).toStdString(), text.toStdString())
            << c.text << " read and written again changed";
    }
}

TEST(JsonWriter, WholeDoublesBeyondTheExactRangeKeepTheirShortestForm) {
    // 1e20 is whole but beyond the qint64 range, which ends near 9.22e18.
    EXPECT_EQ(numberText(1e20), QByteArray("1e+20"));
    // This is 2^53 + 2. Doubles are 2 apart from 2^53 on, so it is held exactly.
    EXPECT_EQ(numberText(9007199254740994.0), QByteArray("9007199254740994"))
        << "a whole double just above 2^53 is written in its shortest round-trip form";
}

TEST(JsonWriter, FractionalNumbersReadBackToTheSameDouble) {
    // 0.2 + 0.1 needs 17 digits (0.30000000000000004). 5e-324 is the smallest positive double and
    // 1.7976931348623157e308 the largest.
    const double numbers[] = {
        0.1, 0.2 + 0.1, 1e-7, 123456789.123, -1e-300, 1e300, 5e-324, 1.7976931348623157e308, 405.5, 2.0 / 3};
    for (const double number : numbers) {
        const QByteArray text = written(number);
        const QJsonDocument document = QJsonDocument::fromJson(text);
        ASSERT_TRUE(document.isArray()) << "not JSON: " << text.constData();
        // Compared exactly, without a tolerance: one digit too few would show here.
        EXPECT_EQ(document.array().at(0).toDouble(), number) << text.constData();
    }
}

TEST(JsonWriter, EscapesStrings) {
    // The spaces after \x01 and \x1f end those escapes, which would otherwise take in any hex
    // digit that follows.
    const QString text = QStringLiteral("q\" b\\ n\n r\r t\t \b \f \x01 \x1f 日本 /");
    const QByteArray out = JsonWriter::write(QJsonArray{text});
    EXPECT_EQ(out, QByteArray("[\n  \"q\\\" b\\\\ n\\n r\\r t\\t \\b \\f \\u0001 \\u001f ") +
                       QStringLiteral("日本 /\"\n]").toUtf8());
    EXPECT_EQ(QJsonDocument::fromJson(out).array().at(0).toString(), text);
}

TEST(JsonWriter, RefusesNonFiniteNumbersAnywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // JSON has no notation for NaN or infinity. The nested cases show that the check reaches into
    // arrays and objects, and that one bad number fails the whole write.
    const QJsonValue values[] = {
        QJsonValue(nan),
        QJsonValue(infinity),
        QJsonValue(-infinity),
        QJsonArray{1, nan},
        QJsonObject{{QStringLiteral("a"), 1},
                    {QStringLiteral("deep"), QJsonObject{{QStringLiteral("x"), infinity}}}},
    };
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        EXPECT_THROW(JsonWriter::write(values[i]), JsonError) << "value " << i << " was written";
}

} // namespace
