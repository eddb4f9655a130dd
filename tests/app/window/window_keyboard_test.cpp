// SPDX-License-Identifier: MIT
// Keys and focus in the whole window, as a keyboard user meets them. These tests also run on the
// X11 platform, whose key bindings (a line edit's Ctrl+E, for one) the offscreen platform lacks.
#include "inspector/add_bezel_button.h"
#include "inspector/inspector_view.h"
#include "inspector/model_list.h"
#include "inspector/model_row.h"
#include "inspector/transform_section.h"
#include "model/app_model_fixture.h"
#include "preview/preview_canvas.h"
#include "preview/preview_pane.h"
#include "widgets/number_field.h"
#include "widgets/segmented_control.h"
#include "window/content_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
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

class KeyboardTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(iPhone15);
        start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 700);
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << "the window should become active";
        loadScreenshot({600, 1400});
        ASSERT_TRUE(model->preview());
    }

    TransformSection &transform() const { return *view->findChild<TransformSection *>(); }

    // Types into the field as a user would: focus, select all, keys.
    static void type(NumberField *field, const QString &text) {
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus()) << "the field should take the focus";
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // A key pressed wherever the focus is, as the window system delivers it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, key, modifiers);
    }

    std::unique_ptr<ContentView> view;
};

TEST_F(KeyboardTest, CtrlEExportsWhileANumberFieldKeepsTheFocus) {
    type(transform().widthField(), QStringLiteral("150"));
    QTest::keyClick(transform().widthField(), Qt::Key_Return);
    ASSERT_TRUE(transform().widthField()->hasFocus()) << "Return leaves the focus in the field";
    EXPECT_NEAR(model->imageFrame()->width(), 150, 1e-9);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(services.exportPanels.size(), 1) << "Ctrl+E in a number field should export";
}

TEST_F(KeyboardTest, CtrlECommitsATypedNumberBeforeExporting) {
    type(transform().widthField(), QStringLiteral("120"));
    services.exportChoice = temp.filePath(QStringLiteral("out.png"));
    press(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(services.exportPanels.size(), 1);
    EXPECT_NEAR(model->imageFrame()->width(), 120, 1e-9)
        << "the typed width should be in effect for the export";
    EXPECT_EQ(QImage(*services.exportChoice).size(), QSize(400, 800));
    EXPECT_FALSE(transform().widthField()->isModified());
}

TEST_F(KeyboardTest, WithoutAPreviewCtrlEInANumberFieldDoesNotExport) {
    type(transform().widthField(), QStringLiteral("150"));
    model->setSelectedBezelFile(QStringLiteral("missing.png"));
    EXPECT_FALSE(model->preview());
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(services.exportPanels.isEmpty());
}

// Where a click lands, and what it may change besides committing the typed width.
struct ClickTarget {
    const char *name;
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
             for (SegmentedControl *control : window.findChildren<SegmentedControl *>())
                 if (control->segments().contains(QStringLiteral("単色")))
                     return control->buttons().at(1);
             return nullptr;
         }},
    };
    double width = 100;
    for (const ClickTarget &target : targets) {
        width += 10;
        type(transform().widthField(), QString::number(width));
        QWidget *widget = target.widget(*view);
        ASSERT_NE(widget, nullptr) << target.name;
        ASSERT_TRUE(widget->isVisible()) << target.name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        EXPECT_FALSE(transform().widthField()->hasFocus()) << target.name << " should take the focus";
        EXPECT_NEAR(model->imageFrame()->width(), width, 1e-9)
            << "clicking " << target.name << " should commit";
        EXPECT_EQ(transform().widthField()->text(), QString::number(width)) << target.name;
    }
}

} // namespace
