// SPDX-License-Identifier: MIT
// The label-and-field cell of the inspector's and the screen-area sheet's number grids.
#include "widgets/labelled_number_field.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Checks a cell made of a title label and a number field: the label's text, its buddy link, the
// accessible name and the widths that the layout options ask for. The helper returns the label
// when the cell holds exactly one, and null otherwise, so the tests assert on it before use.
QLabel *labelOf(const LabelledNumberField &cell) {
    const QList<QLabel *> labels = cell.findChildren<QLabel *>();
    return labels.size() == 1 ? labels.first() : nullptr;
}

TEST(LabelledNumberFieldTest, TheLabelShowsTheTitleInItsBoxAndLeadsToTheField) {
    const LabelledNumberField cell(QStringLiteral("高さ"), NumberField::Digits::shortest,
                                   {.labelWidth = 30, .spacing = 0, .captionLabel = false, .fieldWidth = 70});
    QLabel *label = labelOf(cell);
    ASSERT_NE(label, nullptr) << "one label per cell";
    EXPECT_EQ(label->text(), QStringLiteral("高さ"));
    EXPECT_EQ(label->buddy(), cell.field()) << "the label's mnemonic and screen readers lead to the field";
    EXPECT_EQ(cell.field()->accessibleName(), QStringLiteral("高さ"));
    // Equal minimum and maximum widths mean that the width is fixed, whatever room the row has.
    EXPECT_EQ(label->minimumWidth(), 30);
    EXPECT_EQ(label->maximumWidth(), 30);
    EXPECT_EQ(cell.field()->minimumWidth(), 70);
    EXPECT_EQ(cell.field()->maximumWidth(), 70);
}

TEST(LabelledNumberFieldTest, WithoutAFixedWidthTheFieldTakesTheRestOfTheRow) {
    LabelledNumberField cell(
        QStringLiteral("X"), NumberField::Digits::atMostOne,
        {.labelWidth = 24, .spacing = 4, .captionLabel = true, .fieldWidth = std::nullopt});
    cell.resize(200, cell.sizeHint().height());
    // Showing the cell runs its layout; the geometry read below is not settled before that.
    cell.show();
    EXPECT_EQ(cell.field()->geometry().left(), 24 + 4);
    // QRect::right() is the last column inside, so a field reaching the end of a 200 wide cell
    // ends at 199.
    EXPECT_EQ(cell.field()->geometry().right(), 199);
    QLabel *label = labelOf(cell);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->font().pointSizeF(), QFont().pointSizeF()) << "a caption-sized label";
}

} // namespace
