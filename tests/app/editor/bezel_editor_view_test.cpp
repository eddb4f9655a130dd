// SPDX-License-Identifier: MIT
// The screen-area sheet: a private draft edited through its fields and handed over only on save.
#include "editor/aperture_overlay.h"
#include "editor/bezel_editor_view.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"
#include "widgets/number_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a real, active editor sheet with key presses and clicks, then compares three places: the
// text in the widgets, the sheet's draft and the record in the library. SetUp registers one phone
// bezel and starts the model; a test then calls open(), with that record or an altered copy,
// before it touches editor. Edits are expected in the draft at once, while the library's record
// has to stay equal to bezel until the sheet is saved.
class BezelEditorTest : public AppModelTest {
protected:
    // The record as registered. stored() finds its counterpart in the library by bezelFile, so a
    // test may change other fields but not that one.
    Bezel bezel;
    // Empty until open() runs. It holds on to the base fixture's model, and as a member of the
    // derived class it is destroyed before that model.
    std::unique_ptr<BezelEditorView> editor;

    // The bezel is registered before start(), so that the model finds it in the library when it
    // begins.
    void SetUp() override {
        bezel = registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
        start();
    }

    // The sheet must be the active window, since focus changes and the default button depend on
    // it. EXPECT is used because ASSERT cannot return from a function that gives a value. A second
    // call replaces the sheet before.
    BezelEditorView &open(const Bezel &edited) {
        editor = std::make_unique<BezelEditorView>(*model, edited);
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get())) << "the sheet never became active";
        return *editor;
    }
    BezelEditorView &open() { return open(bezel); }

    // Changes a copy and leaves the library alone, so the sheet may start from a record that
    // differs from the stored one.
    Bezel withAperture(const Aperture &aperture) const {
        Bezel edited = bezel;
        edited.aperture = aperture;
        return edited;
    }

    // Selecting everything first makes the typed text replace the old number instead of adding to
    // it. Tab then takes the focus away, which commits the value.
    static void enter(NumberField *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Asks whether the widget would show if the sheet did, so a hidden parent inside the sheet
    // counts and the state of the sheet's own window does not.
    bool shown(const QWidget *widget) const { return widget->isVisibleTo(editor.get()); }

    // Reads the library itself and not the model's list, so it proves what was saved. It gives
    // nothing when the record is gone, hence the ASSERT before it is dereferenced.
    std::optional<Bezel> stored() const {
        for (const Bezel &candidate : library.list())
            if (candidate.bezelFile == bezel.bezelFile)
                return candidate;
        return std::nullopt;
    }
};

TEST_F(BezelEditorTest, SheetShowsTheDraftAndItsImage) {
    open();
    EXPECT_EQ(editor->size(), QSize(460, 720));
    EXPECT_TRUE(editor->isModal());
    ASSERT_TRUE(editor->loaded()) << "the bezel image is loaded when the sheet shows";
    // The width is the 20 left of the screen, its 250 and another 20 to the right; the height is
    // 20 + 500 + 20.
    EXPECT_EQ(editor->loaded()->size(), QSize(290, 540));
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("iPhone 15"));
    EXPECT_EQ(editor->xField()->text(), QStringLiteral("20"));
    EXPECT_EQ(editor->widthField()->text(), QStringLiteral("250"));
    EXPECT_EQ(editor->heightField()->text(), QStringLiteral("500"));
    EXPECT_EQ(editor->imageSizeLabel()->text(), QStringLiteral("画像 290×540px"));
    EXPECT_FALSE(editor->perCornerToggle()->isChecked());
    EXPECT_TRUE(shown(editor->cornerRadiusField()));
    EXPECT_FALSE(shown(editor->cornerGrid()));
    EXPECT_EQ(editor->overlay()->height(), 380);
}

TEST_F(BezelEditorTest, TogglingOffAveragesTheCornersRoundingHalvesAway) {
    Aperture aperture = bezel.aperture;
    // The sum is 42, so the average is 10.5. Cutting it off, or rounding halves to even, would
    // give 10 and fail below.
    aperture.cornerRadii = CornerRadii{10, 10, 11, 11};
    open(withAperture(aperture));
    ASSERT_TRUE(editor->perCornerToggle()->isChecked());
    EXPECT_FALSE(shown(editor->cornerRadiusField()));
    EXPECT_TRUE(shown(editor->cornerGrid()));
    EXPECT_EQ(editor->bottomRightField()->text(), QStringLiteral("11"));

    editor->perCornerToggle()->click();
    EXPECT_EQ(editor->draft().aperture.cornerRadius, 11) << "the average 10.5 rounds away from zero";
    // The presence of cornerRadii is what marks a record as having separate corners, so switching
    // off has to clear it and not only hide the grid.
    EXPECT_FALSE(editor->draft().aperture.cornerRadii);
    EXPECT_FALSE(shown(editor->cornerGrid()));
    EXPECT_TRUE(shown(editor->cornerRadiusField()));
    EXPECT_EQ(editor->cornerRadiusField()->text(), QStringLiteral("11"));
}

TEST_F(BezelEditorTest, TogglingOnCopiesTheRadiusToEveryCorner) {
    Aperture aperture = bezel.aperture;
    aperture.cornerRadius = 12.5;
    open(withAperture(aperture));
    editor->perCornerToggle()->click();
    EXPECT_EQ(editor->draft().aperture.cornerRadii, CornerRadii::uniform(12.5));
    EXPECT_EQ(editor->topLeftField()->text(), QLocale::system().toString(12.5, 'f', 1));
}

TEST_F(BezelEditorTest, NegativeCornerStoresZeroButNegativeRadiusStaysAsTyped) {
    open();
    enter(editor->cornerRadiusField(), QStringLiteral("-5"));
    EXPECT_EQ(editor->draft().aperture.cornerRadius, -5);
    EXPECT_EQ(editor->cornerRadiusField()->text(), QLocale::system().toString(-5));

    editor->perCornerToggle()->click();
    ASSERT_TRUE(editor->draft().aperture.cornerRadii);
    enter(editor->topLeftField(), QStringLiteral("-5"));
    EXPECT_EQ(editor->draft().aperture.cornerRadii->topLeft, 0);
    EXPECT_EQ(editor->topLeftField()->text(), QStringLiteral("0"));
    // 7.25 has more decimals than the fields display, so this shows that the draft takes the typed
    // number and not its rounded text.
    enter(editor->bottomRightField(), QLocale::system().toString(7.25));
    EXPECT_EQ(editor->draft().aperture.cornerRadii->bottomRight, 7.25);
}

TEST_F(BezelEditorTest, ApertureFieldsStoreAnyNumberAndIgnoreText) {
    open();
    enter(editor->xField(), QStringLiteral("-3"));
    // 400.5 is wider than the 290 pixels of the image. The text is made with the system locale
    // because the decimal mark differs between locales.
    enter(editor->widthField(), QLocale::system().toString(400.5));
    enter(editor->yField(), QStringLiteral("twelve"));
    EXPECT_EQ(editor->draft().aperture.x, -3) << "negative values are kept";
    EXPECT_EQ(editor->draft().aperture.width, 400.5) << "values beyond the image are kept";
    EXPECT_EQ(editor->draft().aperture.y, 20) << "text that is no number changes nothing";
    EXPECT_EQ(editor->yField()->text(), QStringLiteral("20"));
    EXPECT_EQ(stored(), bezel) << "nothing reaches the library before saving";
}

TEST_F(BezelEditorTest, OutlineUsesFittedRadiiAndSquareCornersForNegativeOnes) {
    // Radii of 40 on a 60 × 200 screen are drawn as 30; the image is drawn 1:1 here.
    Bezel tall = bezel;
    tall.imageWidth = 100;
    tall.imageHeight = 300;
    // Half the width of 60 limits the radius to 30, which puts the centre of the top left corner
    // at (50, 80).
    tall.aperture = Aperture{20, 50, 60, 200, 40, std::nullopt};
    const QSizeF area(100, 300);
    const QPainterPath rounded = ApertureOverlay::outline(tall, area);
    EXPECT_EQ(rounded.boundingRect(), QRectF(20, 50, 60, 200));
    EXPECT_FALSE(rounded.contains(QPointF(22, 52))) << "the corner is cut";
    // The arc crosses the diagonal at 30 × 0.707 = 21.2 from the centre on both axes. The factor
    // 0.70 gives 21, just inside, and 0.72 gives 21.6, just outside; together they pin the radius
    // down.
    EXPECT_TRUE(rounded.contains(QPointF(20 + 30 - 30 * 0.70, 50 + 30 - 30 * 0.70))) << "by a radius of 30";
    EXPECT_FALSE(rounded.contains(QPointF(20 + 30 - 30 * 0.72, 50 + 30 - 30 * 0.72)));

    tall.aperture.cornerRadius = -5;
    EXPECT_TRUE(ApertureOverlay::outline(tall, area).contains(QPointF(20.5, 50.5))) << "a square corner";
}

TEST_F(BezelEditorTest, EmptyImageSizeDrawsWithoutDividingByZero) {
    Bezel empty = bezel;
    empty.imageWidth = 0;
    empty.imageHeight = 0;
    const QRectF box = ApertureOverlay::imageBox(empty, {420, 380});
    EXPECT_EQ(box.size(), QSizeF(0, 0));
    EXPECT_EQ(box.center(), QPointF(210, 190));
    open(empty);
    // Grabbing renders the sheet, so the painting code meets the empty size as well and not only
    // imageBox().
    EXPECT_FALSE(editor->grab().isNull());
}

TEST_F(BezelEditorTest, NameEditsNameAndModelOnlyWhenModelIsPresent) {
    open();
    editor->nameField()->selectAll();
    // No Tab or Return follows, so the name has to reach the draft while it is being typed.
    QTest::keyClicks(editor->nameField(), QStringLiteral("iPhone 15 Pro"));
    EXPECT_EQ(editor->draft().name, QStringLiteral("iPhone 15 Pro"));
    EXPECT_EQ(editor->draft().model, QStringLiteral("iPhone 15 Pro"));

    Bezel unnamed = bezel;
    unnamed.model.reset();
    unnamed.name = QStringLiteral("frame");
    open(unnamed);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("frame"));
    editor->nameField()->selectAll();
    QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
    EXPECT_EQ(editor->draft().name, QString()) << "empty text is accepted";
    EXPECT_FALSE(editor->draft().model);
}

TEST_F(BezelEditorTest, ReturnSavesTheDraftAndCloses) {
    open();
    QSignalSpy accepted(editor.get(), &QDialog::accepted);
    NumberField *x = editor->xField();
    x->setFocus();
    x->selectAll();
    // The field still has the focus and its edit is not committed, so the Return below has to
    // commit the value first and save second.
    QTest::keyClicks(x, QStringLiteral("12"));
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(accepted.size(), 1) << "Return presses 保存";
    EXPECT_FALSE(editor->isVisible());
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->aperture.x, 12) << "the typed value was committed before saving";
    EXPECT_EQ(model->bezels().first().aperture.x, 12);
}

TEST_F(BezelEditorTest, CloseDiscardsTheDraft) {
    open();
    // Tab commits the 12 to the draft, so closing has a real change to throw away.
    enter(editor->xField(), QStringLiteral("12"));
    QSignalSpy rejected(editor.get(), &QDialog::rejected);
    EXPECT_EQ(editor->closeButton()->text(), QStringLiteral("閉じる（変更を破棄）"));
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_EQ(stored(), bezel);
}

TEST_F(BezelEditorTest, SaveButtonKeepsModelAbsentForAnUnnamedModel) {
    Bezel unnamed = bezel;
    unnamed.model.reset();
    // The library and bezel are both brought to the state without a model, so the sheet edits the
    // record that is stored.
    library.update(unnamed);
    bezel = unnamed;
    open(unnamed);
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Phone"));
    EXPECT_TRUE(editor->saveButton()->isDefault());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->name, QStringLiteral("Phone"));
    EXPECT_FALSE(stored()->model);
}

} // namespace
