// SPDX-License-Identifier: MIT
// What assistive technology finds when it walks the window: names, roles and states.
#include "inspector/background_section.h"
#include "inspector/model_list.h"
#include "model/app_model_fixture.h"
#include "preview/preview_canvas.h"
#include "preview/preview_pane.h"
#include "values_printers.h"
#include "widgets/segmented_control.h"
#include "window/content_view.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Walks the accessibility tree of a shown window and compares roles, names and states with what
// the model holds. The fixture registers three bezels, opens the window and loads a screenshot, so
// that the preview and the inspector have content. Lookups by role or object collect the tree
// afresh each time, which lets a test change the model and look again. Lists are compared in tree
// order, so the order of the widgets matters too.
TestBezel bezel(const QString &file, const QString &modelName, QSize image, QRect screen) {
    return {file, modelName, BezelOrientation::portrait, std::nullopt, std::nullopt, image, screen};
}

// Every interface below root, depth first.
void walk(QAccessibleInterface *root, QList<QAccessibleInterface *> &found, int depth = 0) {
    // Stops a parent and child that refer to each other from recursing without end. The failure
    // ends this branch, while the callers carry on.
    ASSERT_LT(depth, 40) << "the tree should not loop";
    // The root itself is part of the result, ahead of its children.
    found.append(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            walk(child, found, depth + 1);
}

QString name(QAccessibleInterface *iface) {
    return iface->text(QAccessible::Name);
}

class AccessibilityTest : public AppModelTest {
protected:
    void SetUp() override {
        registerBezel(bezel(QStringLiteral("iPhone 15.png"), QStringLiteral("iPhone 15"), {400, 800},
                            {50, 50, 300, 700}));
        registerBezel(bezel(QStringLiteral("iPhone 16.png"), QStringLiteral("iPhone 16"), {400, 800},
                            {50, 50, 300, 700}));
        registerBezel(bezel(QStringLiteral("iPad Pro.png"), QStringLiteral("iPad Pro"), {400, 600},
                            {50, 50, 300, 400}));
        start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 1400);
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // 600 × 1400 has the same 3:7 shape as the 300 × 700 screens of the two iPhones.
        loadScreenshot({600, 1400});
        // A fatal failure in SetUp skips the test body, so the tests may take a preview for
        // granted.
        ASSERT_TRUE(model->preview());
    }

    // The tree as it stands now, from the window down.
    QList<QAccessibleInterface *> tree() const {
        QList<QAccessibleInterface *> found;
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(view.get());
        // ASSERT needs a function returning void, so the null case is reported here and then
        // skipped by hand.
        EXPECT_NE(root, nullptr);
        if (root)
            walk(root, found);
        return found;
    }

    // Leaves out interfaces without an object and widgets that are hidden in the window, such as
    // controls for a choice not made at present.
    QList<QAccessibleInterface *> withRole(QAccessible::Role role) const {
        QList<QAccessibleInterface *> found;
        for (QAccessibleInterface *iface : tree())
            if (iface->role() == role && iface->object() &&
                qobject_cast<QWidget *>(iface->object())->isVisibleTo(view.get()))
                found.append(iface);
        return found;
    }

    // Searches by object instead of asking for its interface directly, which proves that the
    // object can be reached from the window.
    QAccessibleInterface *of(QObject *object) const {
        for (QAccessibleInterface *iface : tree())
            if (iface->object() == object)
                return iface;
        ADD_FAILURE() << "not in the tree: " << object->metaObject()->className();
        return nullptr;
    }

    // Members of this class are destroyed before those of its base, so the view goes before the
    // model it refers to.
    std::unique_ptr<ContentView> view;
};

TEST_F(AccessibilityTest, EveryControlTheKeyboardReachesIsInTheTreeWithAName) {
    int controls = 0;
    for (QWidget *widget : view->findChildren<QWidget *>()) {
        // Hidden widgets and those that Tab does not reach are not counted.
        if (!widget->isVisibleTo(view.get()) || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++controls;
        QAccessibleInterface *iface = of(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_FALSE(name(iface).isEmpty()) << widget->metaObject()->className() << " has no name";
        EXPECT_TRUE(iface->state().focusable) << name(iface).toStdString();
    }
    // Guards against the loop passing because it found next to nothing to check.
    EXPECT_GT(controls, 20);
}

TEST_F(AccessibilityTest, SegmentsAreRadioButtonsOfWhichTheChosenOneIsChecked) {
    model->setBackgroundKind(BackgroundKind::solid);
    QStringList labels;
    QStringList checked;
    for (QAccessibleInterface *radio : withRole(QAccessible::RadioButton)) {
        EXPECT_TRUE(radio->state().checkable) << name(radio).toStdString();
        // The category and orientation segments are radio buttons as well; they are skipped here
        // but still counted among the checked ones below.
        if (name(radio) == QStringLiteral("透明") || name(radio) == QStringLiteral("単色") ||
            name(radio) == QStringLiteral("グラデ")) {
            labels.append(name(radio));
            EXPECT_EQ(name(radio->parent()), QStringLiteral("種類")) << "the group names the choice";
        }
        if (radio->state().checked)
            checked.append(name(radio));
    }
    EXPECT_EQ(labels,
              QStringList({QStringLiteral("透明"), QStringLiteral("単色"), QStringLiteral("グラデ")}));
    EXPECT_EQ(checked, QStringList({QStringLiteral("iPhone"), QStringLiteral("縦"), QStringLiteral("単色")}))
        << "one checked segment in each of the category, orientation and background controls";
    EXPECT_TRUE(withRole(QAccessible::CheckBox).isEmpty()) << "no segment is announced as a check box";
}

TEST_F(AccessibilityTest, ModelRowsAreItemsOfAListAndTheChosenModelIsTheSelectedOne) {
    // Reads the rows from the tree at each call, so the same check serves before and after the
    // selection changes.
    const auto items = [&] {
        QStringList shown;
        for (QAccessibleInterface *item : withRole(QAccessible::ListItem)) {
            EXPECT_EQ(item->parent()->role(), QAccessible::List);
            EXPECT_EQ(name(item->parent()), QStringLiteral("機種"));
            EXPECT_TRUE(item->state().selectable);
            shown.append(name(item) + (item->state().selected ? QStringLiteral(" (selected)") : QString()));
        }
        return shown;
    };
    // The iPad is registered too but missing here: the list holds the chosen category, with the
    // newer iPhone first.
    EXPECT_EQ(items(), QStringList({QStringLiteral("iPhone 16 (selected)"), QStringLiteral("iPhone 15")}));
    model->selectModel(group(QStringLiteral("iPhone 15")));
    EXPECT_EQ(items(), QStringList({QStringLiteral("iPhone 16"), QStringLiteral("iPhone 15 (selected)")}));

    // The first row is iPhone 16 while iPhone 15 is selected, so the press has to change the
    // selection to pass.
    QAccessibleInterface *row = withRole(QAccessible::ListItem).first();
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model->selectedBezel()->modelName(), QStringLiteral("iPhone 16"))
        << "pressing an item chooses it";
}

TEST_F(AccessibilityTest, PreviewDescribesModelSizeBackgroundAndScreenshot) {
    QAccessibleInterface *preview = of(&view->previewPane().canvas());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(name(preview), QStringLiteral("プレビュー"));
    EXPECT_TRUE(preview->state().focusable);
    // The bezel image is 400 × 800, and the 600 × 1400 screenshot, scaled by half, fills its 300 ×
    // 700 screen from the corner.
    EXPECT_EQ(preview->text(QAccessible::Description),
              QStringLiteral(
                  "iPhone 16・縦向き・400×800 px・背景: 透明・スクリーンショット 300×700 px（X 0、Y 0）"));
    EXPECT_FALSE(preview->text(QAccessible::Help).isEmpty()) << "the keys are told";

    model->setBackgroundKind(BackgroundKind::gradient);
    model->setExportSizeID(AppStoreSize::all().first().id());
    // Half the zoom turns the 300 × 700 picture into 150 × 350, the size in the text below.
    model->setCrop({0.5, 0, 0});
    model->setImageOrigin(10, 20);
    // Read from the model, so the expected text does not depend on which export size comes first.
    const PixelSize canvas = *model->exportCanvas();
    const QString expected =
        QStringLiteral(
            "iPhone 16・縦向き・%1×%2 px・背景: グラデーション・スクリーンショット 150×350 px（X 10、Y 20）")
            .arg(canvas.width)
            .arg(canvas.height);
    EXPECT_EQ(preview->text(QAccessible::Description).toStdString(), expected.toStdString())
        << "the description follows the model";
}

TEST_F(AccessibilityTest, NumberFieldsAreEditableTextNamedLikeTheirLabels) {
    QStringList names;
    for (QAccessibleInterface *field : withRole(QAccessible::EditableText))
        names.append(name(field));
    // Compares the whole list, so an extra field, a missing one or another tab of fields in
    // between fails as well.
    EXPECT_EQ(names, QStringList({QStringLiteral("幅"), QStringLiteral("高さ"), QStringLiteral("X"),
                                  QStringLiteral("Y")}));
}

} // namespace
