// SPDX-License-Identifier: MIT
// The locale-formatted number field shared by the inspector and the screen-area sheet.
#include "values_printers.h"
#include "widgets/number_field.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks how a number field formats values and reads typed text back. Each row of the table pairs
// a value and a digits rule with the number and decimals expected on screen; the expected text is
// built with the system locale, so the tests hold under any separators. The other tests type into
// a field and watch its committed signal.
struct ShownCase {
    const char *name;
    NumberField::Digits digits;
    double value;
    double shownAs;
    int fractionDigits;
};

class NumberFieldShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(NumberFieldShownTest, ShowsTheValueInTheUsersLocale) {
    const ShownCase &c = GetParam();
    NumberField field(QStringLiteral("幅"), c.digits);
    field.setValue(c.value);
    EXPECT_EQ(field.text(), QLocale::system().toString(c.shownAs, 'f', c.fractionDigits));
}

// The value -0.01 rounds to zero at one digit and has to appear as a plain 0, without a minus sign
// or decimals.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFieldShownTest,
    ::testing::Values(ShownCase{"wholeWithoutFraction", NumberField::Digits::atMostOne, 250, 250, 0},
                      ShownCase{"oneDigit", NumberField::Digits::atMostOne, 62.5, 62.5, 1},
                      ShownCase{"roundedToOneDigit", NumberField::Digits::atMostOne, 2861.74, 2861.7, 1},
                      ShownCase{"tinyNegativeShowsZero", NumberField::Digits::atMostOne, -0.01, 0, 0},
                      ShownCase{"shortestKeepsEveryDigit", NumberField::Digits::shortest, 12.125, 12.125, 3},
                      ShownCase{"shortestWhole", NumberField::Digits::shortest, -5, -5, 0}),
    [](const ::testing::TestParamInfo<ShownCase> &info) { return info.param.name; });

TEST(NumberFieldTest, ReadsBackItsOwnTextIncludingGroupSeparators) {
    NumberField field(QStringLiteral("幅"), NumberField::Digits::shortest);
    QSignalSpy committed(&field, &NumberField::committed);
    field.setValue(0);
    field.setText(QLocale::system().toString(12345.5, 'f', 1));
    // QLineEdit::setText clears the modified flag, so it is set by hand to make the text count as
    // a user's entry.
    field.setModified(true);
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed.first().first().toDouble(), 12345.5);
}

TEST(NumberFieldTest, TextThatIsNoNumberIsDroppedAndTheValueShownAgain) {
    NumberField field(QStringLiteral("X"), NumberField::Digits::atMostOne);
    QSignalSpy committed(&field, &NumberField::committed);
    field.setValue(7);
    // With the shown 7 selected, the first key replaces it instead of adding to it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("seven"));
    EXPECT_EQ(field.text(), QStringLiteral("seven")) << "typing is not overwritten";
    field.setValue(8);
    EXPECT_EQ(field.text(), QStringLiteral("seven")) << "a model change waits until the entry is done";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(committed.isEmpty());
    // Return drops the entry and shows 8, the value set during typing, not the 7 from before it.
    EXPECT_EQ(field.text(), QStringLiteral("8"));
}

} // namespace
