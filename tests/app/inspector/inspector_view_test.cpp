// SPDX-License-Identifier: MIT
// The inspector column: which controls show for which model state, and what each one calls.
#include "bezel_naming.h"
#include "inspector/add_bezel_button.h"
#include "inspector/background_section.h"
#include "inspector/bezel_section.h"
#include "inspector/export_size_section.h"
#include "inspector/inspector_view.h"
#include "inspector/model_list.h"
#include "inspector/model_row.h"
#include "inspector/preset_section.h"
#include "inspector/transform_section.h"
#include "inspector/variant_options.h"
#include "model/app_model_fixture.h"
#include "text.h"
#include "values_printers.h"
#include "widgets/color_well.h"
#include "widgets/number_field.h"
#include "widgets/segmented_control.h"
#include "widgets/window_style.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Shows the inspector column on a live model and checks the link between them both ways: input on
// a control has to reach the model, and a change made through the model has to show in the
// controls. Bezels are registered before the model starts, open() then builds and activates the
// view, and a screenshot is loaded once a model exists. Parts are looked up in the view by type,
// so their pointers last no longer than the view. Combo boxes and the presets menu are worked by
// emitting their signals, which spares the tests from opening popups.
QStringList texts(const QList<QAction *> &actions) {
    QStringList result;
    for (const QAction *action : actions)
        result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return result;
}

// Compares the whole text and gives null when no entry has it. Only the menu's own entries are
// searched, so the content of a submenu has to be asked for through that submenu.
QAction *action(const QMenu *menu, const QString &text) {
    for (QAction *candidate : menu->actions())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// Finds the button by its label, so that a click lands on the right segment whatever its place or
// width. It gives null when no segment has the label.
QAbstractButton *segment(const SegmentedControl *control, const QString &label) {
    for (QAbstractButton *button : control->buttons())
        if (button->text() == label)
            return button;
    return nullptr;
}

class InspectorTest : public AppModelTest {
protected:
    // Refers to the base fixture's model. As a member of the derived class it is destroyed first,
    // and a test that replaces the model by hand has to keep the same order.
    std::unique_ptr<InspectorView> view;

    // Starts the model only when there is none, so a test may start it itself beforehand. The
    // window is made active because keyboard focus, and with it the committing of number fields,
    // depends on that.
    InspectorView &open() {
        if (!model)
            start();
        view = std::make_unique<InspectorView>(*model);
        view->resize(300, 900);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get())) << "the inspector never became active";
        return *view;
    }

    // Searches the whole tree below the view and takes the first match, so it suits types of which
    // the inspector has one. A missing part is reported here and null is returned, because ASSERT
    // cannot be used in a function with a result.
    template <typename T> T *part() const {
        T *found = view->findChild<T *>();
        EXPECT_NE(found, nullptr) << "the inspector lacks a part";
        return found;
    }

    // Visibility is judged relative to the view: a hidden parent counts, but a control that is
    // merely scrolled out of sight still passes as shown.
    bool shown(const QWidget *widget) const { return widget->isVisibleTo(view.get()); }

    // Asks the list again on each call. Tests call it anew after a change instead of keeping row
    // pointers, since another category or an import brings other rows.
    QList<ModelRow *> rows() const { return part<ModelList>()->rows(); }

    // These are the short names, such as "16" for iPhone 16; the full name is in the row's tool
    // tip.
    QStringList rowNames() const {
        QStringList names;
        for (const ModelRow *row : rows())
            names.append(row->displayName());
        return names;
    }

    // Types text into the field and leaves it with Return.
    static void enter(NumberField *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A phone whose picture size and screen rectangle are given by the test, for cases where the
    // expected scale is worked out from them.
    TestBezel sized(const QString &file, const QString &modelName, QSize image, QRect screen) {
        TestBezel drawing = phone(file, modelName);
        drawing.image = image;
        drawing.screen = screen;
        return drawing;
    }
};

TEST_F(InspectorTest, ColumnIsThreeHundredWide) {
    EXPECT_EQ(open().width(), 300);
    // Equal limits fix the width, so the column keeps its 300 whatever size it is given; only the
    // height follows the window.
    EXPECT_EQ(view->minimumWidth(), 300);
    EXPECT_EQ(view->maximumWidth(), 300);
}

TEST_F(InspectorTest, OneCategoryShowsNoCategoryControl) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    registerBezel(phone(QStringLiteral("b.png"), QStringLiteral("iPhone 16")));
    open();
    // With both bezels in the iPhone category there is nothing to switch between, so the control
    // is hidden and not shown with a single segment.
    EXPECT_FALSE(shown(part<BezelSection>()->categoryPicker()));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("16"), QStringLiteral("15")}))
        << "newest first, short names";
}

TEST_F(InspectorTest, CategorySegmentsSwitchTheListAndFollowTheModel) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    registerBezel(phone(QStringLiteral("b.png"), QStringLiteral("iPad Air")));
    open();
    SegmentedControl *picker = part<BezelSection>()->categoryPicker();
    ASSERT_TRUE(shown(picker));
    EXPECT_EQ(picker->segments(), (QStringList{QStringLiteral("iPhone"), QStringLiteral("iPad")}));
    EXPECT_EQ(picker->currentIndex(), 0);

    // Switching the category changes what the list shows, not what is selected: a.png stays the
    // chosen bezel until a row is clicked.
    QTest::mouseClick(segment(picker, QStringLiteral("iPad")), Qt::LeftButton);
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::iPad);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first()->toolTip(), QStringLiteral("iPad Air"));
    EXPECT_FALSE(rows().first()->isSelected()) << "browsing keeps the iPhone selection";

    QTest::mouseClick(rows().first(), Qt::LeftButton);
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("b.png"));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows().first()->isSelected());

    // Goes the other way round, from the model to the control, with no click involved.
    model->showCategory(DeviceCategory::iPhone);
    EXPECT_EQ(picker->currentIndex(), 0) << "the control follows the model";
    EXPECT_EQ(rows().first()->toolTip(), QStringLiteral("iPhone 15"));
}

TEST_F(InspectorTest, RowContextMenuAsksToDeleteItsModel) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    open();
    // The view only emits a request that carries the group; it deletes nothing itself. The spy has
    // to exist before the action is triggered, or the signal is missed.
    QSignalSpy requested(view.get(), &InspectorView::deleteModelRequested);
    ASSERT_EQ(rows().size(), 1);
    ASSERT_EQ(rows().first()->actions().size(), 1);
    QAction *remove = rows().first()->actions().first();
    EXPECT_EQ(remove->text(), QStringLiteral("この機種を削除…"));
    remove->trigger();
    ASSERT_EQ(requested.size(), 1);
    // The spy keeps arguments as QVariant, so the group has to be taken out by its type.
    EXPECT_EQ(requested.first().first().value<BezelModelGroup>().model, QStringLiteral("iPhone 15"));
    EXPECT_EQ(model->bezels().size(), 1) << "deleting waits for the main window's confirmation";
}

TEST_F(InspectorTest, SingleChoiceModelShowsNoOptionBlocksButTheEditButton) {
    // One colour and one variant leave nothing to choose, and a MacBook, unlike a phone, is
    // offered no orientation. All three blocks are therefore empty.
    registerBezel(phone(QStringLiteral("mac.png"), QStringLiteral("MacBook Air")));
    open();
    ASSERT_TRUE(model->selectedBezel());
    VariantOptions *options = part<VariantOptions>();
    EXPECT_FALSE(shown(options->variantBlock()));
    EXPECT_FALSE(shown(options->orientationBlock()));
    EXPECT_FALSE(shown(options->colorBlock()));
    QPushButton *edit = part<BezelSection>()->editButton();
    EXPECT_TRUE(shown(edit));
    EXPECT_TRUE(edit->isEnabled());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A list from 100
    // with a height of 50 has its bottom at 149; a button at 160 gives 160 - 149 - 1 = 10.
    EXPECT_EQ(edit->y() - part<ModelList>()->geometry().bottom() - 1, 10)
        << "the empty options must not add a second gap above the edit button";

    QTest::mouseClick(edit, Qt::LeftButton);
    // The click hands the bezel to the model as the one to edit. It is compared with the
    // registered record, which is what a save would have to change.
    EXPECT_EQ(model->editingBezel(), model->selectedRegisteredBezel());
}

TEST_F(InspectorTest, NoBezelDisablesEditingAndHidesTheOptions) {
    open();
    EXPECT_FALSE(part<BezelSection>()->editButton()->isEnabled());
    EXPECT_FALSE(shown(part<VariantOptions>()));
    EXPECT_TRUE(rows().isEmpty());
    // The add button has to stay in an empty list, because it is how a first bezel is brought in.
    EXPECT_TRUE(shown(part<ModelList>()->addButton()));
}

TEST_F(InspectorTest, ColourAndVariantMenusChooseThroughTheModel) {
    TestBezel blue = phone(QStringLiteral("blue.png"), QStringLiteral("MacBook Pro"), QStringLiteral("Blue"));
    TestBezel black =
        phone(QStringLiteral("black.png"), QStringLiteral("MacBook Pro"), QStringLiteral("Black"));
    registerBezel(blue);
    registerBezel(black);
    open();
    VariantOptions *options = part<VariantOptions>();
    ASSERT_TRUE(shown(options->colorBlock()));
    EXPECT_FALSE(shown(options->variantBlock()));
    QComboBox *colors = options->colorMenu();
    ASSERT_EQ(colors->count(), 2);
    // The test does not rely on which colour is selected at the start. It takes whichever of the
    // two is not current, so the choice below is a real change.
    const int other = colors->currentIndex() == 0 ? 1 : 0;
    const QString chosen = colors->itemText(other);
    colors->setCurrentIndex(other);
    // Setting the index from code does not emit activated(), which Qt keeps for choices by the
    // user, so the signal is sent by hand.
    Q_EMIT colors->activated(other);
    ASSERT_TRUE(model->selectedBezel());
    EXPECT_EQ(model->selectedBezel()->color, chosen);
    EXPECT_EQ(colors->currentText(), chosen);
}

TEST_F(InspectorTest, NamesInAnotherUnicodeFormStillShowAsChosen) {
    // File names written on other systems often arrive decomposed; they name the same model and colour.
    const QString composed = QStringLiteral("Caf\u00e9 Phone");
    // Here the é is two code units, e and a combining acute accent, while the composed form has
    // one. A plain QString comparison therefore finds the two names different.
    const QString decomposed = QStringLiteral("Cafe\u0301 Phone");
    const QString cremeComposed = QStringLiteral("Cr\u00e8me");
    const QString cremeDecomposed = QStringLiteral("Cre\u0300me");
    // The first and third files have the same model and colour in different forms, and the second
    // adds another colour. Grouping and colour matching are thus both put to the test.
    registerBezel(phone(QStringLiteral("a.png"), composed, cremeComposed));
    registerBezel(phone(QStringLiteral("b.png"), decomposed, QStringLiteral("Black")));
    registerBezel(phone(QStringLiteral("c.png"), decomposed, cremeDecomposed));
    open();
    ASSERT_EQ(rows().size(), 1) << "one model in two forms is one group";
    QComboBox *colors = part<VariantOptions>()->colorMenu();
    for (const QString &file : {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}) {
        // Each file is selected in turn, so the row and the menu have to recognise their entry
        // from either form of the name.
        model->setSelectedBezelFile(file);
        ASSERT_TRUE(model->selectedBezel());
        EXPECT_TRUE(rows().first()->isSelected()) << file.toStdString() << " does not mark its model's row";
        // Text::equal is used because the menu may hold the other form: with c.png selected, an
        // entry written like that of a.png is still the right one.
        EXPECT_TRUE(Text::equal(colors->currentText(), *model->selectedBezel()->color))
            << file.toStdString() << " shows the colour \"" << colors->currentText().toStdString() << '"';
    }
}

TEST_F(InspectorTest, VariantBlockListsTheVariantLabels) {
    // This local variable hides the fixture's open(), which is why the call below is written
    // this->open().
    TestBezel open = phone(QStringLiteral("open.png"), QStringLiteral("Other Fold"));
    open.variant = QStringLiteral("Outer Open");
    TestBezel closed = phone(QStringLiteral("closed.png"), QStringLiteral("Other Fold"));
    closed.variant = QStringLiteral("Outer Closed");
    registerBezel(open);
    registerBezel(closed);
    this->open();
    VariantOptions *options = part<VariantOptions>();
    ASSERT_TRUE(shown(options->variantBlock()));
    QComboBox *variants = options->variantMenu();
    ASSERT_EQ(variants->count(), 2);
    for (int index = 0; index < 2; ++index)
        EXPECT_EQ(variants->itemText(index), BezelNaming::variantLabel(variants->itemData(index).toString()));
    const int other = variants->currentIndex() == 0 ? 1 : 0;
    // The current index is left as it was, so the choice has to be taken from the index the signal
    // carries.
    Q_EMIT variants->activated(other);
    EXPECT_EQ(model->selectedBezel()->variant, variants->itemData(other).toString());
}

TEST_F(InspectorTest, PickingTheUnregisteredOrientationShowsTheTurnedNote) {
    // Only the upright drawing is registered. Choosing the other orientation then has to turn this
    // one, which is the case the note explains.
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    open();
    VariantOptions *options = part<VariantOptions>();
    SegmentedControl *orientation = options->orientationControl();
    ASSERT_TRUE(shown(options->orientationBlock())) << "phones offer both orientations";
    EXPECT_EQ(orientation->segments(), (QStringList{QStringLiteral("縦"), QStringLiteral("横")}));
    EXPECT_EQ(orientation->currentIndex(), 0);
    EXPECT_FALSE(shown(options->turnedNote()));

    QTest::mouseClick(segment(orientation, QStringLiteral("横")), Qt::LeftButton);
    ASSERT_TRUE(model->isBezelTurned());
    EXPECT_EQ(orientation->currentIndex(), 1);
    EXPECT_TRUE(shown(options->turnedNote()));
    EXPECT_EQ(options->turnedNote()->text(),
              QStringLiteral("この向きのベゼルは未登録のため、登録されているベゼルを回転して使っています"));
}

TEST_F(InspectorTest, TransformSectionNeedsScreenshotAndBezel) {
    open();
    TransformSection *transform = part<TransformSection>();
    EXPECT_FALSE(shown(transform)) << "nothing loaded";
    loadScreenshot({500, 1000});
    EXPECT_FALSE(shown(transform)) << "a screenshot without a bezel";

    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    // The view refers to the model, so it goes first. The new model reads the library as it starts
    // and finds the bezel registered just above.
    view.reset();
    model.reset();
    start();
    open();
    // The earlier pointer died with the old view, so the section has to be looked up again.
    transform = part<TransformSection>();
    EXPECT_FALSE(shown(transform)) << "a bezel without a screenshot";
    loadScreenshot({500, 1000});
    EXPECT_TRUE(shown(transform));
    // The screenshot of 500 × 1000 has the same proportions as the screen of 250 × 500. It fits at
    // half its size and leaves no offset.
    EXPECT_EQ(transform->widthField()->text(), QStringLiteral("250"));
    EXPECT_EQ(transform->heightField()->text(), QStringLiteral("500"));
    EXPECT_EQ(transform->xField()->text(), QStringLiteral("0"));
    EXPECT_EQ(transform->yField()->text(), QStringLiteral("0"));
}

TEST_F(InspectorTest, NumberFieldsCommitNumbersAndDropOtherText) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    open();
    loadScreenshot({500, 1000});
    model->setCrop(ScreenCrop::fill);
    TransformSection *transform = part<TransformSection>();

    enter(transform->heightField(), QStringLiteral("250"));
    // Half the height gives half the width, 125, and the centre stays where it was: x is (250 -
    // 125) / 2 = 62.5 and y is (500 - 250) / 2 = 125.
    EXPECT_EQ(model->imageFrame(), QRectF(62.5, 125, 125, 250));
    EXPECT_EQ(transform->widthField()->text(), QStringLiteral("125")) << "the other side follows";
    EXPECT_EQ(transform->xField()->text(), QLocale::system().toString(62.5, 'f', 1));

    enter(transform->xField(), QStringLiteral("abc"));
    EXPECT_EQ(model->imageFrame(), QRectF(62.5, 125, 125, 250)) << "text that is no number is dropped";
    EXPECT_EQ(transform->xField()->text(), QLocale::system().toString(62.5, 'f', 1))
        << "and the field shows the value again";

    enter(transform->xField(), QStringLiteral("10"));
    EXPECT_EQ(model->imageFrame(), QRectF(10, 125, 125, 250));

    // The field shows 10.3 for 10.26. If Return committed the text of an untouched field, the
    // image would jump by the difference, so only real edits may be written back.
    model->setImageOrigin(10.26, std::nullopt);
    const double exact = model->imageFrame()->left();
    EXPECT_EQ(transform->xField()->text(), QLocale::system().toString(10.3, 'f', 1));
    transform->xField()->setFocus();
    QTest::keyClick(transform->xField(), Qt::Key_Return);
    EXPECT_EQ(model->imageFrame()->left(), exact) << "Return on an unedited field keeps the exact value";
    // Puts x back to a round 10, which the last expectation of this test counts on.
    enter(transform->xField(), QStringLiteral("10"));

    // Leaving the field commits as well.
    NumberField *y = transform->yField();
    y->setFocus();
    y->selectAll();
    QTest::keyClicks(y, QStringLiteral("0"));
    // Moving the focus is the only thing that happens after typing, so the commit can come from
    // nothing else.
    transform->widthField()->setFocus();
    EXPECT_EQ(model->imageFrame(), QRectF(10, 0, 125, 250));
}

TEST_F(InspectorTest, AddButtonShowsTheImportAndIgnoresClicksMeanwhile) {
    registerBezel(phone(QStringLiteral("old.png"), QStringLiteral("iPhone 11")));
    open();
    AddBezelButton *add = part<ModelList>()->addButton();
    EXPECT_EQ(add->label(), QStringLiteral("追加"));
    EXPECT_EQ(add->toolTip(),
              QStringLiteral("ベゼル PNG、または機種名のフォルダを追加（ここへドロップでも可）"));
    EXPECT_TRUE(add->isEnabled());

    framePNG(QStringLiteral("iPhone 13/Blue.png"));
    framePNG(QStringLiteral("iPhone 13/Pink.png"));
    // Made before the import starts, so that its end cannot go by unnoticed.
    QSignalSpy finished(model.get(), &AppModel::importSummaryChanged);
    model->addBezelOrFolder({temp.filePath(QStringLiteral("sources/iPhone 13"))});
    // The import goes on after the call returns, which gives the test a state of "importing" to
    // look at before it waits.
    ASSERT_TRUE(model->isImporting());
    EXPECT_FALSE(add->isEnabled());
    // Only the beginning is compared, because a count may follow it.
    EXPECT_TRUE(add->label().startsWith(QStringLiteral("取り込み中…")));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(services.bezelMessages.isEmpty()) << "a click while importing opens no panel";

    // The numbers are fed to the button directly, so the text does not depend on how far the real
    // import has come.
    add->setProgress(12, 240);
    EXPECT_EQ(add->label(), QStringLiteral("取り込み中… 12/240"));

    ASSERT_TRUE(finished.wait(10000)) << "the import did not finish";
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(add->label(), QStringLiteral("追加"));
    // Both colours of iPhone 13 share one row, and iPhone 11 has the other.
    EXPECT_EQ(rows().size(), 2);

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(services.bezelMessages.size(), 1) << "a click opens the panel";
}

// How far the darkest pixel of a picture stands out from the ground it is drawn on.
int contrast(const QImage &image, const QColor &ground) {
    // Starts at the lightest grey and falls to the darkest pixel found. With a ground of 240 and
    // text of 40 the result is 200. The measure is meant for dark text on a light ground, since
    // lighter marks do not count.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return qGray(ground.rgb()) - darkest;
}

TEST_F(InspectorTest, ImportProgressIsAsLegibleAsTheIdleLabel) {
    open();
    AddBezelButton *add = part<ModelList>()->addButton();
    // The colour of the active group is asked for, so both measurements use one ground even if the
    // button is disabled while importing.
    const QColor ground = add->palette().color(QPalette::Active, QPalette::Window);
    const int idle = contrast(add->grab().toImage(), ground);
    add->setImporting(true);
    add->setProgress(12, 240);
    const int importing = contrast(add->grab().toImage(), ground);
    add->setImporting(false);
    // Multiplying before dividing keeps the whole-number arithmetic exact enough: an idle contrast
    // of 200 asks for at least 120.
    EXPECT_GE(importing, idle * 3 / 5) << "the progress is drawn in the faded colours of a disabled button";
}

TEST_F(InspectorTest, FolderDragHighlightsTheListAndTextDoesNot) {
    open();
    ModelList *list = part<ModelList>();
    const QPoint inside = list->rect().center();

    QMimeData text;
    text.setText(QStringLiteral("iPhone 15"));
    // The event is sent straight to the list, so no real drag is needed. It only points to the
    // mime data, which therefore has to outlive it.
    QDragEnterEvent textEnter(inside, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
    EXPECT_FALSE(list->isTargeted());

    QDir().mkpath(temp.filePath(QStringLiteral("sources/iPhone 13")));
    // A real picture in a real folder, because the drop at the end of this test imports it.
    framePNG(QStringLiteral("iPhone 13/Blue.png"));
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(temp.filePath(QStringLiteral("sources/iPhone 13")))});
    QDragEnterEvent enter(inside, Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(list->isTargeted());
    // The margin makes room for the highlight while a drag is over the list, and has to be gone
    // again once the drag leaves.
    EXPECT_EQ(list->layout()->contentsMargins(), QMargins(4, 4, 4, 4));

    QDragLeaveEvent leave;
    QApplication::sendEvent(list, &leave);
    EXPECT_FALSE(list->isTargeted());
    EXPECT_EQ(list->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    // A drop follows an enter, and the leave above ended the last one, so the list is entered
    // again first.
    QApplication::sendEvent(list, &enter);
    QSignalSpy finished(model.get(), &AppModel::importSummaryChanged);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(list->isTargeted());
    // The drop only starts the import. The rows can be counted once the model reports its summary.
    ASSERT_TRUE(finished.wait(10000)) << "the dropped folder was not imported";
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(InspectorTest, BackgroundKindShowsItsControls) {
    open();
    BackgroundSection *background = part<BackgroundSection>();
    SegmentedControl *kinds = background->kindPicker();
    EXPECT_EQ(kinds->segments(),
              (QStringList{QStringLiteral("透明"), QStringLiteral("単色"), QStringLiteral("グラデ")}));
    EXPECT_EQ(kinds->currentIndex(), 0);
    EXPECT_TRUE(shown(background->transparentNote()));
    EXPECT_EQ(background->transparentNote()->text(), QStringLiteral("ベゼルの外側は透明で書き出します"));
    EXPECT_FALSE(shown(background->solidRow()));
    EXPECT_FALSE(shown(background->gradientRows()));

    // Each kind has its own controls, and choosing one has to hide those of the others as well as
    // show its own.
    QTest::mouseClick(segment(kinds, QStringLiteral("単色")), Qt::LeftButton);
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::solid);
    EXPECT_TRUE(shown(background->solidRow()));
    EXPECT_FALSE(shown(background->transparentNote()));
    ASSERT_EQ(background->swatchButtons().size(), 6);
    QTest::mouseClick(background->swatchButtons()[0], Qt::LeftButton);
    EXPECT_EQ(model->solidColor(), QColor(Qt::white));
    QTest::mouseClick(background->swatchButtons()[2], Qt::LeftButton);
    // The colour is compared with the same place in swatches(), so the buttons have to stand in
    // the order of that list.
    EXPECT_EQ(model->solidColor(), BackgroundSection::swatches()[2]);
    EXPECT_EQ(background->solidWell()->color(), BackgroundSection::swatches()[2]) << "the well follows";

    QTest::mouseClick(segment(kinds, QStringLiteral("グラデ")), Qt::LeftButton);
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::gradient);
    EXPECT_TRUE(shown(background->gradientRows()));
    EXPECT_FALSE(shown(background->solidRow()));
    EXPECT_EQ(background->startWell()->color(), model->gradientStart());
    EXPECT_EQ(background->endWell()->color(), model->gradientEnd());
}

TEST_F(InspectorTest, ColourWellOffersOpacityAndRestoresOnCancel) {
    open();
    model->setBackgroundKind(BackgroundKind::solid);
    ColorWell *well = part<BackgroundSection>()->solidWell();
    const QColor before = model->solidColor();
    QTest::mouseClick(well, Qt::LeftButton);
    // The click returns while the dialog is still open, which lets the test change its colour and
    // then cancel it.
    ASSERT_NE(well->dialog(), nullptr);
    EXPECT_TRUE(well->dialog()->testOption(QColorDialog::ShowAlphaChannel));
    const QColor translucent = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    well->dialog()->setCurrentColor(translucent);
    // rgba() compares eight bits per channel, so finer rounding on the way through the dialog
    // makes no difference.
    EXPECT_EQ(model->solidColor().rgba(), translucent.rgba()) << "choices show at once";
    // The model already holds the translucent colour by now, so cancelling has to write the
    // earlier one back and not merely close the dialog.
    well->dialog()->reject();
    EXPECT_EQ(model->solidColor(), before) << "cancelling restores the colour";
}

TEST_F(InspectorTest, AngleShowsWholeDegreesCutTowardsZero) {
    open();
    model->setBackgroundKind(BackgroundKind::gradient);
    BackgroundSection *background = part<BackgroundSection>();
    // Rounding would show 360° here and 1° for the 0.5 below; cutting off gives 359° and 0°.
    model->setGradientAngle(359.9);
    EXPECT_EQ(background->angleLabel()->text(), QStringLiteral("359°"));
    model->setGradientAngle(0.5);
    EXPECT_EQ(background->angleLabel()->text(), QStringLiteral("0°"));

    background->angleSlider()->setValue(background->angleSlider()->maximum());
    // The end of the slider is a full 360 and is not wrapped to 0, so the handle stays where it
    // was put.
    EXPECT_EQ(model->gradientAngle(), 360);
    EXPECT_EQ(background->angleLabel()->text(), QStringLiteral("360°"));
    background->angleSlider()->setValue(background->angleSlider()->minimum());
    EXPECT_EQ(model->gradientAngle(), 0);
}

TEST_F(InspectorTest, ExportSizeMenuGroupsTheSizesByFamily) {
    open();
    QComboBox *menu = part<ExportSizeSection>()->sizeMenu();
    // The flags and colours of single entries can only be read from the item model, so the test
    // needs the menu to use a QStandardItemModel.
    auto *items = qobject_cast<QStandardItemModel *>(menu->model());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("ベゼルの元サイズ"));
    EXPECT_EQ(menu->currentIndex(), 0);

    QStringList headers;
    int sizes = 0;
    // Row 0 is the bezel's own size, which belongs to no family, so the count starts after it.
    for (int row = 1; row < menu->count(); ++row) {
        // A family title is told from a size by not being selectable. It also has no data, so a
        // search by size ID cannot land on it.
        if (!(items->item(row)->flags() & Qt::ItemIsSelectable)) {
            headers.append(menu->itemText(row));
            EXPECT_FALSE(menu->itemData(row).isValid());
            EXPECT_EQ(items->item(row)->foreground().color(), WindowStyle::secondary(menu->palette()))
                << "a family title is a heading to read, not a faded disabled item";
        } else {
            ++sizes;
        }
    }
    EXPECT_EQ(headers, (QStringList{QStringLiteral("App Store Connect · iPhone"),
                                    QStringLiteral("App Store Connect · iPad"),
                                    QStringLiteral("App Store Connect · Mac"),
                                    QStringLiteral("App Store Connect · Apple Watch")}));
    EXPECT_EQ(sizes, AppStoreSize::all().size());
    EXPECT_EQ(menu->itemText(1), QStringLiteral("App Store Connect · iPhone"));
    EXPECT_EQ(menu->itemText(2), AppStoreSize::all().first().title());
    // Sizes are found by their ID, not their row, so the test holds if the order changes.
    // findData() gives -1 when there is no such entry.
    const int required = menu->findData(QStringLiteral("iPhone-1179x2556"));
    ASSERT_GE(required, 0);
    EXPECT_EQ(menu->itemText(required), QStringLiteral("Dynamic Island（中） 1179×2556（必須）"));

    Q_EMIT menu->activated(required);
    EXPECT_EQ(model->exportSizeID(), QStringLiteral("iPhone-1179x2556"));
    Q_EMIT menu->activated(0);
    // The first entry is stored as no ID at all, which stands for the bezel's own size.
    EXPECT_EQ(model->exportSizeID(), std::nullopt);
}

TEST_F(InspectorTest, ExportInformationDescribesThePlacement) {
    registerBezel(
        sized(QStringLiteral("big.png"), QStringLiteral("iPhone 15"), {1000, 2000}, {50, 50, 900, 1900}));
    open();
    ExportSizeSection *exportSize = part<ExportSizeSection>();
    EXPECT_FALSE(shown(exportSize->information())) << "the bezel's own size needs no explanation";

    model->setExportSizeID(QStringLiteral("iPhone-1290x2796"));
    EXPECT_EQ(exportSize->sizeMenu()->currentData().toString(), QStringLiteral("iPhone-1290x2796"));
    ASSERT_TRUE(shown(exportSize->information()));
    // The smaller of the two ratios decides: 1290 / 1000 = 1.29 and 2796 / 2000 = 1.398, so the
    // bezel is scaled to 129% and fits both ways.
    EXPECT_EQ(exportSize->placementLine()->text(),
              QStringLiteral("1290×2796 px · ベゼルを 129% で中央に配置"));
    EXPECT_EQ(exportSize->transparencyLine()->text(),
              QStringLiteral("App Store Connect は透明を受け付けないため、余白と透明部分は白で書き出します"));
    EXPECT_TRUE(shown(exportSize->orientationLine()));
    EXPECT_EQ(exportSize->orientationLine()->text(), QStringLiteral("ベゼルの向きに合わせて縦横を決めます"));

    // With a background to fill the empty parts, the note no longer speaks of white; the line has
    // to follow the background kind as well as the size.
    model->setBackgroundKind(BackgroundKind::solid);
    EXPECT_EQ(exportSize->transparencyLine()->text(), QStringLiteral("余白と透明部分は背景で埋めます"));

    model->setExportSizeID(QStringLiteral("Mac-1280x800"));
    // On the wide Mac size the height decides: 800 / 2000 = 0.4 against 1280 / 1000 = 1.28.
    EXPECT_EQ(exportSize->placementLine()->text(), QStringLiteral("1280×800 px · ベゼルを 40% で中央に配置"));
    EXPECT_FALSE(shown(exportSize->orientationLine())) << "Mac sizes are not turned";

    Q_EMIT exportSize->sizeMenu()->activated(0);
    EXPECT_FALSE(shown(exportSize->information()));
}

TEST_F(InspectorTest, WheelOverAMenuOrTheSliderScrollsTheColumnInstead) {
    open();
    model->setBackgroundKind(BackgroundKind::gradient);
    // A low view makes the column taller than the window. The events processed next let the layout
    // give the scroll bar its range.
    view->resize(300, 200);
    QApplication::processEvents();
    QScrollBar *scroll = view->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0) << "the column must be taller than the view for this test";
    const auto wheelDown = [](QWidget *widget) {
        // The event needs the position both within the widget and on the screen. The angle of -120
        // is one notch of a common wheel, turned down.
        const QPointF centre = QRectF(widget->rect()).center();
        QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    };

    QComboBox *sizes = part<ExportSizeSection>()->sizeMenu();
    wheelDown(sizes);
    EXPECT_EQ(model->exportSizeID(), std::nullopt) << "the wheel chose an export size";
    // Leaving the size alone is not enough: the menu also has to pass the wheel on, so that the
    // column moves.
    EXPECT_GT(scroll->value(), 0) << "the column did not scroll";

    const int scrolled = scroll->value();
    wheelDown(part<BackgroundSection>()->angleSlider());
    // 90 is the angle the model starts with; the test never sets another.
    EXPECT_EQ(model->gradientAngle(), 90) << "the wheel turned the gradient";
    EXPECT_GT(scroll->value(), scrolled);
}

TEST_F(InspectorTest, PresetsStartCollapsedAndListNothingWithoutPresets) {
    open();
    PresetSection *presets = part<PresetSection>();
    EXPECT_EQ(presets->disclosure()->text(), QStringLiteral("プリセット"));
    EXPECT_FALSE(shown(presets->content()));
    QTest::mouseClick(presets->disclosure(), Qt::LeftButton);
    EXPECT_TRUE(shown(presets->content()));

    // The menu is filled when it is about to show, so its entries can only be read after this
    // signal. Emitting it spares opening a popup.
    Q_EMIT presets->recallMenu()->aboutToShow();
    EXPECT_EQ(texts(presets->recallMenu()->actions()), QStringList{QStringLiteral("（なし）")});
    // The entry is a notice and not a preset, so it must not be possible to choose it.
    EXPECT_FALSE(presets->recallMenu()->actions().first()->isEnabled());

    // The section saves nothing itself: its button ends in a signal of the view, which carries the
    // request outwards.
    QSignalSpy save(view.get(), &InspectorView::savePresetRequested);
    QTest::mouseClick(presets->saveButton(), Qt::LeftButton);
    EXPECT_EQ(save.size(), 1);
}

TEST_F(InspectorTest, OpeningThePresetsScrollsThemIntoView) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    open();
    loadScreenshot({500, 1000});
    // Choosing an export size brings up its explanation, and together with the bezel and the
    // screenshot this makes the column long enough to scroll.
    model->setExportSizeID(AppStoreSize::all().first().id());
    view->resize(300, 500);
    PresetSection *presets = part<PresetSection>();
    QScrollBar *scroll = view->verticalScrollBar();
    const auto inView = [&] {
        // The group's rectangle is translated into the viewport's coordinates, and all of it has
        // to lie inside; a part in view does not count.
        const QRect shown(presets->mapTo(view->viewport(), QPoint()), presets->size());
        return view->viewport()->rect().contains(shown);
    };
    // Checked once the column has settled at its new height: on the way there the group can
    // pass through the view.
    const auto toggle = [&] {
        QTest::mouseClick(presets->disclosure(), Qt::LeftButton);
        // Delivers the layout requests the click has queued, so that positions and the scroll
        // range are up to date when they are read.
        QCoreApplication::sendPostedEvents();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inView(); })) << "the column should be taller than the view";

    scroll->setValue(0);
    toggle();
    EXPECT_TRUE(inView()) << "the opened presets should be scrolled into view";
    EXPECT_TRUE(shown(presets->saveButton()));

    const int scrolled = scroll->value();
    toggle();
    // Less is allowed as well as equal, because closing shortens the column and the scroll bar may
    // have to move back to its new end.
    EXPECT_LE(scroll->value(), scrolled) << "closing them scrolls nowhere new";

    // The closed group in view at the end of the column, which opening it lengthens.
    scroll->setValue(scroll->maximum());
    // This third click opens the group again, now starting from the end of the column and not from
    // its top.
    toggle();
    EXPECT_TRUE(inView()) << "presets opened at the end of the column should come into view";
}

TEST_F(InspectorTest, PresetMenuAppliesAndDeletes) {
    registerBezel(phone(QStringLiteral("a.png"), QStringLiteral("iPhone 15")));
    open();
    model->setBackgroundKind(BackgroundKind::gradient);
    model->savePreset(QStringLiteral("夕焼け"));
    // The second preset differs in its background kind and leaves the model on solid, so the
    // gradient seen after the recall can only come from the first preset.
    model->setBackgroundKind(BackgroundKind::solid);
    model->savePreset(QStringLiteral("白"));
    ASSERT_EQ(model->presets().size(), 2);
    PresetSection *presets = part<PresetSection>();
    QMenu *menu = presets->recallMenu();

    // Fills the menu from the presets as they are now. The separator and the last entry, which
    // leads to deleting, come after the names.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(texts(menu->actions()), (QStringList{QStringLiteral("夕焼け"), QStringLiteral("白"),
                                                   QStringLiteral("---"), QStringLiteral("削除")}));
    action(menu, QStringLiteral("夕焼け"))->trigger();
    EXPECT_EQ(model->backgroundKind(), BackgroundKind::gradient);

    QMenu *remove = presets->removeMenu();
    // No signal is sent for this menu, so its entries have to be in place once the recall menu has
    // been filled.
    EXPECT_EQ(texts(remove->actions()), (QStringList{QStringLiteral("夕焼け"), QStringLiteral("白")}));
    action(remove, QStringLiteral("白"))->trigger();
    ASSERT_EQ(model->presets().size(), 1);
    EXPECT_EQ(model->presets().first().name, QStringLiteral("夕焼け"));

    // The entries are refreshed by showing the menu again, so the signal is repeated before the
    // deleted name is looked for.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(texts(menu->actions()),
              (QStringList{QStringLiteral("夕焼け"), QStringLiteral("---"), QStringLiteral("削除")}));
}

} // namespace
