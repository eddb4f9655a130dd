// SPDX-License-Identifier: MIT
// Keys and focus in the whole window, as a keyboard user meets them. These tests also run on the
// X11 platform, whose key bindings (a line edit's Ctrl+E, for one) the offscreen platform lacks.
#include "inspector/add_bezel_button.h"
#include "inspector/background_section.h"
#include "inspector/inspector_view.h"
#include "inspector/model_list.h"
#include "inspector/model_row.h"
#include "inspector/preset_section.h"
#include "inspector/transform_section.h"
#include "model/app_model_fixture.h"
#include "preview/aspect_banner.h"
#include "preview/preview_canvas.h"
#include "preview/preview_pane.h"
#include "values_printers.h"
#include "widgets/number_field.h"
#include "widgets/segmented_control.h"
#include "window/content_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A 400 × 800 frame whose 300 × 700 screen a 600 × 1400 screenshot fits exactly.
const TestBezel iPhone15{QStringLiteral("iPhone 15.png"),
                         QStringLiteral("iPhone 15"),
                         BezelOrientation::portrait,
                         std::nullopt,
                         std::nullopt,
                         {400, 800},
                         {50, 50, 300, 700}};

// Opens an active window with a bezel, a matching screenshot and a preview, so each test starts
// with something to export. The helpers find controls by type or action name and send real key
// events; results are read from the model and from the scripted services.
class KeyboardTest : public AppModelTest {
protected:
    void SetUp() override {
        // Bezels go in before start() and the view is built after it, on the started model. This
        // is a virtual call, so a derived fixture can supply another library; it works because
        // SetUp, unlike a constructor, runs on the complete object.
        registerLibrary();
        start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 700);
        view->show();
        // Widgets get keyboard focus only in an active window, so every later hasFocus() check
        // depends on this wait.
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << "the window should become active";
        loadScreenshot({600, 1400});
        // loadScreenshot() has to leave a preview behind, because exporting depends on one.
        ASSERT_TRUE(model->preview());
    }

    virtual void registerLibrary() { registerBezel(iPhone15); }

    TransformSection &transform() const { return *view->findChild<TransformSection *>(); }
    // Returns the first child of the given type. The result is dereferenced, so the type must
    // exist in the window.
    template <typename Part> Part &part() const { return *view->findChild<Part *>(); }
    QWidget *toolbarButton(const char *action) const {
        return view->findChild<QToolBar *>()->widgetForAction(
            view->findChild<QAction *>(QString::fromLatin1(action)));
    }

    // Types into the field as a user would: focus, select all, keys.
    static void type(NumberField *field, const QString &text) {
        field->setFocus(Qt::TabFocusReason);
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(field->hasFocus()) << "the field should take the focus";
        // With everything selected, the first key replaces the old number instead of adding to it.
        // The text is not committed here: that takes Return, a shortcut or a click elsewhere.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // A key pressed wherever the focus is, as the window system delivers it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The focus is looked up at each press, so a sequence of presses follows the focus as it
        // moves.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, key, modifiers);
    }

    std::unique_ptr<ContentView> view;
};

// Covers a number that is already committed: Return puts 150 into the model and leaves the focus
// in the field, where Ctrl+E could be taken as an editing key instead of reaching the export
// action.
TEST_F(KeyboardTest, CtrlEExportsWhileANumberFieldKeepsTheFocus) {
    type(transform().widthField(), QStringLiteral("150"));
    QTest::keyClick(transform().widthField(), Qt::Key_Return);
    ASSERT_TRUE(transform().widthField()->hasFocus()) << "Return leaves the focus in the field";
    EXPECT_NEAR(model->imageFrame()->width(), 150, 1e-9);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(services.exportPanels.size(), 1) << "Ctrl+E in a number field should export";
}

// Here no Return is pressed, so 120 exists only as text when Ctrl+E arrives. The shortcut has to
// commit it first, or the export would use the old width.
TEST_F(KeyboardTest, CtrlECommitsATypedNumberBeforeExporting) {
    type(transform().widthField(), QStringLiteral("120"));
    services.exportChoice = temp.filePath(QStringLiteral("out.png"));
    press(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(services.exportPanels.size(), 1);
    EXPECT_NEAR(model->imageFrame()->width(), 120, 1e-9)
        << "the typed width should be in effect for the export";
    // The file has the bezel's own 400 × 800 pixels. The typed 120 is the width of the image frame
    // in the model and does not set the size of the output.
    EXPECT_EQ(QImage(*services.exportChoice).size(), QSize(400, 800));
    // An unmodified field shows that the text was taken over, not merely left standing.
    EXPECT_FALSE(transform().widthField()->isModified());
}

TEST_F(KeyboardTest, WithoutAPreviewCtrlEInANumberFieldDoesNotExport) {
    type(transform().widthField(), QStringLiteral("150"));
    // Selecting a bezel file that is not in the library takes the preview away, while the field
    // keeps its focus and its uncommitted text.
    model->setSelectedBezelFile(QStringLiteral("missing.png"));
    EXPECT_FALSE(model->preview());
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(services.exportPanels.isEmpty());
}

// Where a click lands, and what it may change besides committing the typed width.
struct ClickTarget {
    const char *name;
    // A function rather than a pointer, so the widget is looked up right before its own click,
    // after the earlier clicks have had their effect.
    std::function<QWidget *(ContentView &)> widget;
};

TEST_F(KeyboardTest, ClickingThePreviewOrAnInspectorControlCommitsTheTypedNumber) {
    const ClickTarget targets[] = {
        {"the preview", [](ContentView &window) -> QWidget * { return &window.previewPane().canvas(); }},
        {"a model row",
         [](ContentView &window) -> QWidget * { return window.findChild<ModelList *>()->rows().first(); }},
        {"the add button",
         [](ContentView &window) -> QWidget * { return window.findChild<ModelList *>()->addButton(); }},
        {"a background segment",
         [](ContentView &window) -> QWidget * {
             // The window has several segmented controls; the one with a 単色 segment is the
             // background's, and its second button is clicked.
             for (SegmentedControl *control : window.findChildren<SegmentedControl *>())
                 if (control->segments().contains(QStringLiteral("単色")))
                     return control->buttons().at(1);
             return nullptr;
         }},
    };
    double width = 100;
    for (const ClickTarget &target : targets) {
        // Each target gets its own width: 110, 120, 130, then 140. A value left over from the
        // previous click therefore cannot pass for a new commit.
        width += 10;
        type(transform().widthField(), QString::number(width));
        QWidget *widget = target.widget(*view);
        ASSERT_NE(widget, nullptr) << target.name;
        ASSERT_TRUE(widget->isVisible()) << target.name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        // Committing depends on the click moving the focus out of the field, so this is checked
        // before the width.
        EXPECT_FALSE(transform().widthField()->hasFocus()) << target.name << " should take the focus";
        EXPECT_NEAR(model->imageFrame()->width(), width, 1e-9)
            << "clicking " << target.name << " should commit";
        // The text must still read as typed, "110" for instance, without added decimals.
        EXPECT_EQ(transform().widthField()->text(), QString::number(width)) << target.name;
    }
}

// How a Tab stop introduces itself: its accessible name, else its text.
QString stopName(const QWidget *widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // A stop with neither name nor text appears under its class name, so an unlabelled control
    // stands out in a failed comparison.
    return QString::fromLatin1(widget->metaObject()->className());
}

QStringList stopNames(const QList<QWidget *> &stops) {
    QStringList names;
    for (const QWidget *stop : stops)
        names.append(stopName(stop));
    return names;
}

// Every control the window shows: two device categories, a model in two colours (so orientation
// and colour can be chosen), a solid background and the presets opened.
class KeyboardTabTest : public KeyboardTest {
protected:
    void registerLibrary() override {
        for (const QString &color : {QStringLiteral("Black"), QStringLiteral("Blue")}) {
            // Each colour is a copy of the same frame with its own file name, such as "iPhone 15 -
            // Black.png". The model name stays the same, so the two share one row and one Tab
            // stop.
            TestBezel colored = iPhone15;
            colored.file = QStringLiteral("iPhone 15 - %1.png").arg(color);
            colored.color = color;
            registerBezel(colored);
        }
        // A second kind of device, so that the inspector shows its category picker.
        registerBezel({QStringLiteral("iPad Pro.png"),
                       QStringLiteral("iPad Pro"),
                       BezelOrientation::portrait,
                       std::nullopt,
                       std::nullopt,
                       {400, 600},
                       {50, 50, 300, 400}});
    }

    void SetUp() override {
        // The base class opens the window first, since the steps below work on its model and
        // controls. The solid background brings in the swatches and the colour control, and the
        // opened presets bring in the last two stops.
        KeyboardTest::SetUp();
        model->setBackgroundKind(BackgroundKind::solid);
        part<PresetSection>().disclosure()->click();
        view->resize(1000, 1400); // tall enough that the inspector needs no scrolling
    }

    // The stops Tab visits from 開く until it comes back there.
    QList<QWidget *> tabStops(bool forward = true) {
        QWidget *first = toolbarButton("openAction");
        // The toolbar button is given the focus directly, so the walk has the same start in both
        // directions.
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget *> stops{first};
        // The limit ends the walk if Tab gets caught in a circle that leaves out the first stop.
        // The expected list has 30 entries, well below it.
        for (int step = 0; step < 100; ++step) {
            press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget *focus = QApplication::focusWidget();
            // Coming back to the first stop completes the round and is not recorded twice. Losing
            // the focus also ends it, and the shorter list then fails the comparison.
            if (focus == first || !focus)
                break;
            stops.append(focus);
        }
        return stops;
    }

    // A segmented control counts as one stop under its accessible name, so its segments are not
    // listed. 種類 occurs twice, for the device category and for the background kind. Adding,
    // removing or renaming a focusable control means changing this list.
    const QStringList visualOrder{QStringLiteral("開く"),
                                  QStringLiteral("ペースト"),
                                  QStringLiteral("左回転"),
                                  QStringLiteral("右回転"),
                                  QStringLiteral("書き出し"),
                                  QStringLiteral("プレビュー"),
                                  QStringLiteral("収める"),
                                  QStringLiteral("埋める"),
                                  QStringLiteral("種類"),
                                  QStringLiteral("iPhone 15"),
                                  QStringLiteral("追加"),
                                  QStringLiteral("向き"),
                                  QStringLiteral("フレームの色"),
                                  QStringLiteral("画面領域を編集…"),
                                  QStringLiteral("幅"),
                                  QStringLiteral("高さ"),
                                  QStringLiteral("X"),
                                  QStringLiteral("Y"),
                                  QStringLiteral("種類"),
                                  QStringLiteral("#ffffff"),
                                  QStringLiteral("#1a1a1a"),
                                  QStringLiteral("#007aff"),
                                  QStringLiteral("#ff9500"),
                                  QStringLiteral("#34c759"),
                                  QStringLiteral("#ff2d55"),
                                  QStringLiteral("色"),
                                  QStringLiteral("書き出しサイズ"),
                                  QStringLiteral("プリセット"),
                                  QStringLiteral("呼び出し"),
                                  QStringLiteral("現在の設定を保存…")};
};

TEST_F(KeyboardTabTest, TabFollowsToolbarPreviewAndInspectorTopToBottom) {
    const QList<QWidget *> stops = tabStops();
    EXPECT_EQ(stopNames(stops), visualOrder);

    // Inspector stops come one below the other, or side by side left to right.
    InspectorView &inspector = view->inspector();
    for (qsizetype i = 1; i < stops.size(); ++i) {
        // Only pairs with both stops inside the inspector are compared; the toolbar and the
        // preview are laid out differently.
        if (!inspector.isAncestorOf(stops[i - 1]) || !inspector.isAncestorOf(stops[i]))
            continue;
        // Both rectangles are mapped into the view, because stops with different parents have no
        // common coordinates otherwise.
        const QRect before(stops[i - 1]->mapTo(view.get(), QPoint()), stops[i - 1]->size());
        const QRect after(stops[i]->mapTo(view.get(), QPoint()), stops[i]->size());
        // QRect::bottom() is the last row inside the rectangle. A stop at top 100 with height 30
        // ends at 129, so a follower starting at 129 or lower counts as below, while one starting
        // at 100 has to lie to the right.
        const bool below = after.top() >= before.bottom();
        const bool sameRow = after.top() <= before.bottom() && after.bottom() >= before.top();
        EXPECT_TRUE(below || (sameRow && after.left() > before.right()))
            << stopName(stops[i]).toStdString() << " should come below or right of "
            << stopName(stops[i - 1]).toStdString();
    }
}

TEST_F(KeyboardTabTest, ShiftTabWalksTheSameStopsBackwards) {
    QStringList backwards = stopNames(tabStops(false));
    ASSERT_FALSE(backwards.isEmpty());
    // Both walks start at 開く, so that entry stays in front and the rest is turned round: A, D, C,
    // B becomes A, B, C, D. The check above keeps begin() + 1 valid.
    std::reverse(backwards.begin() + 1, backwards.end());
    EXPECT_EQ(backwards, visualOrder);
}

TEST_F(KeyboardTabTest, EveryStopShowsThatItHasTheFocus) {
    const QList<QWidget *> stops = tabStops();
    // With a single stop the "next" one would be the stop itself, and the two pictures could not
    // differ.
    ASSERT_GT(stops.size(), 2);
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget *stop = stops[i];
        stop->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(stop->hasFocus()) << stopName(stop).toStdString();
        const QImage focused = stop->grab().toImage();
        // The focus moves on to the next stop, and the remainder wraps the last one round to the
        // first. The window stays active, so the focus is what changes between the pictures.
        stops[(i + 1) % stops.size()]->setFocus(Qt::TabFocusReason);
        const QImage unfocused = stop->grab().toImage();
        EXPECT_NE(focused, unfocused) << stopName(stop).toStdString() << " looks the same with the focus";
    }
}

TEST_F(KeyboardTest, TabReachesTheAspectWarningsButtonsAfterThePictureAndTheyShowTheFocus) {
    // 500 / 1000 is 0.5 while the screen's 300 / 700 is about 0.43. The mismatch is what brings up
    // the banner.
    loadScreenshot({500, 1000});
    auto *banner = view->findChild<AspectBanner *>();
    ASSERT_TRUE(banner && banner->isVisibleTo(view.get())) << "a 1:2 screenshot does not fit the 3:7 screen";
    view->previewPane().canvas().setFocus(Qt::TabFocusReason);
    QStringList names;
    QList<QWidget *> stops;
    for (int step = 0; step < 4; ++step) {
        press(Qt::Key_Tab);
        stops.append(QApplication::focusWidget());
        names.append(stopName(stops.last()));
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("切り抜きで合わせる"), QStringLiteral("警告を閉じる"),
                                  QStringLiteral("収める"), QStringLiteral("埋める")}));
    // Only the banner's two buttons are pictured here. The other two are ordinary stops that the
    // walk over all stops covers.
    for (QWidget *stop : stops.mid(0, 2)) {
        stop->setFocus(Qt::TabFocusReason);
        const QImage focused = stop->grab().toImage();
        view->previewPane().canvas().setFocus(Qt::TabFocusReason);
        EXPECT_NE(focused, stop->grab().toImage())
            << stopName(stop).toStdString() << " looks the same with the focus";
    }
}

TEST_F(KeyboardTest, ArrowsMoveBetweenTheSegmentsOfOneTabStop) {
    SegmentedControl *kinds = part<BackgroundSection>().kindPicker();
    kinds->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        BackgroundKind kind;
    };
    // Each step continues from the kind the previous one left. Right moves from transparent to
    // solid to gradient and then stays there, so the ends do not wrap. Up and Down act like Left
    // and Right, while Home and End jump to the first and last segment.
    for (const Step &step :
         {Step{Qt::Key_Right, BackgroundKind::solid}, Step{Qt::Key_Right, BackgroundKind::gradient},
          Step{Qt::Key_Right, BackgroundKind::gradient}, Step{Qt::Key_Left, BackgroundKind::solid},
          Step{Qt::Key_Home, BackgroundKind::transparent}, Step{Qt::Key_Down, BackgroundKind::solid},
          Step{Qt::Key_End, BackgroundKind::gradient}, Step{Qt::Key_Up, BackgroundKind::solid}}) {
        press(step.key);
        EXPECT_EQ(model->backgroundKind(), step.kind) << "after key " << step.key;
        EXPECT_TRUE(kinds->hasFocus()) << "the focus stays on the control";
    }
    press(Qt::Key_Tab);
    // Neither the control nor one of its segment buttons may hold the focus after Tab.
    EXPECT_FALSE(kinds->isAncestorOf(QApplication::focusWidget()) || kinds->hasFocus())
        << "Tab leaves the whole control";
}

// Uses the larger fixture because the swatches and the opened presets exist there. Each case names
// a button and an effect of pressing it, so a click signal without its effect still fails.
TEST_F(KeyboardTabTest, ReturnAndSpacePressTheFocusedButton) {
    struct Case {
        const char *name;
        std::function<QAbstractButton *()> button;
        std::function<bool()> pressed;
    };
    int rotations = 0;
    QObject::connect(model.get(), &AppModel::rotationChanged, [&rotations] { ++rotations; });
    const Case cases[] = {
        {"右回転", [&] { return qobject_cast<QAbstractButton *>(toolbarButton("rotateRightAction")); },
         [&] { return rotations > 0; }},
        {"追加", [&] { return static_cast<QAbstractButton *>(part<ModelList>().addButton()); },
         [&] { return !services.bezelMessages.isEmpty(); }},
        {"swatch", [&] { return part<BackgroundSection>().swatchButtons().at(2); },
         [&] { return model->solidColor() == BackgroundSection::swatches().at(2); }},
        {"プリセット", [&] { return static_cast<QAbstractButton *>(part<PresetSection>().disclosure()); },
         [&] { return !part<PresetSection>().isExpanded(); }},
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        for (const Case &c : cases) {
            // Every effect is reset before each press; otherwise the Space round could pass on
            // what Return had done. The presets case closes the section, so it has to be opened
            // again.
            rotations = 0;
            services.bezelMessages.clear();
            model->setSolidColor(Qt::black);
            if (!part<PresetSection>().isExpanded())
                part<PresetSection>().disclosure()->click();
            QAbstractButton *button = c.button();
            ASSERT_NE(button, nullptr) << c.name;
            button->setFocus(Qt::TabFocusReason);
            // The spy is attached before the key is sent, because the click may be emitted during
            // the key event itself.
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            press(key);
            if (key == Qt::Key_Space)
                QTest::keyRelease(button, key);
            // wait() waits for a further signal, so it is called only if none has arrived yet.
            // This allows for a button that answers the key a moment later.
            if (clicked.isEmpty()) {
                ASSERT_TRUE(clicked.wait()) << c.name << " did not answer key " << key;
            }
            EXPECT_TRUE(c.pressed()) << c.name << " with key " << key;
        }
    }
}

TEST_F(KeyboardTest, CtrlOOpensAScreenshotAndCtrlWAndCtrlQCloseTheWindowWhereverTheFocusIs) {
    type(transform().widthField(), QStringLiteral("150"));
    // The answer of the file panel has to be ready before Ctrl+O asks for it.
    services.screenshotChoice = screenshotFile({300, 700}, QStringLiteral("Opened.png"));
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(model->screenshotName(), QStringLiteral("Opened"));
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Q}) {
        // The first shortcut closes the window, so it is shown and activated again before the
        // second. The field gets the focus each time, to prove that the shortcut works from inside
        // it.
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        transform().widthField()->setFocus(Qt::TabFocusReason);
        press(key, Qt::ControlModifier);
        // The key codes of letters equal their ASCII capitals, so the cast prints W or Q.
        EXPECT_FALSE(view->isVisible()) << "Ctrl+" << char(key) << " should close the window";
    }
}

} // namespace
