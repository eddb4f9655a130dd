// SPDX-License-Identifier: MIT
// The icons as the window shows them: toolbar, empty state, banner and menu, drawn as line
// drawings in the palette's colours, with our own icons or the installed theme's symbolic ones.
#include "inspector/model_row.h"
#include "model/app_model_fixture.h"
#include "preview/aspect_banner.h"
#include "preview/empty_state.h"
#include "widgets/icon_checks.h"
#include "widgets/icon_view.h"
#include "window/content_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One parameter of the suite: SetUp turns it into an icon theme and a palette before a window
// exists. theme is dereferenced to see whether it is empty, so it must not be null.
struct Look {
    // Empty: the icon-theme search path points at an empty folder, so no theme has any icon.
    const char *theme;
    bool dark;
};

std::string describe(const Look &look) {
    return std::string(*look.theme ? look.theme : "no theme") + (look.dark ? ", dark" : ", light");
}

// What the window shows of the icon in widget: a picture of that part of the window with it, and
// one with a blank in its place.
Ink inkOf(QWidget &widget, const std::function<void(bool blank)> &showBlank) {
    // The picture is taken from the top-level window, so the background its parents paint behind
    // the widget is in it. grab() wants a rectangle in window coordinates, hence mapTo().
    QWidget *window = widget.window();
    const QRect area(widget.mapTo(window, QPoint(0, 0)), widget.size());
    const QImage with = window->grab(area).toImage();
    // The order matters: the icon must be in place for the first picture, and the second call puts
    // it back so that the same widget can be measured again.
    showBlank(true);
    const QImage without = window->grab(area).toImage();
    showBlank(false);
    return inkOfDifference(with, without);
}

// A null QIcon would make a tool button fall back to its text, which would then count as ink. A
// transparent pixmap keeps the button showing an icon.
QIcon blankIcon() {
    QPixmap blank(64, 64);
    // A new QPixmap has undefined contents until it is filled.
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// Changing the action's icon reaches whatever widget shows the action, so button can also be an
// open menu.
Ink inkOfAction(QWidget &button, QAction &action) {
    const QIcon icon = action.icon();
    return inkOf(button, [&](bool blank) { action.setIcon(blank ? blankIcon() : icon); });
}

Ink inkOfIconView(IconView &view) {
    const QIcon icon = view.icon();
    return inkOf(view, [&](bool blank) { view.setIcon(blank ? QIcon() : icon); });
}

} // namespace

class WindowIconsTest : public AppModelTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        const Look &look = GetParam();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the optional
        // scopes below may stay empty.
        if (*look.theme && !installedIconThemes().contains(QString::fromLatin1(look.theme)))
            GTEST_SKIP() << look.theme << " is not installed";
        themes.emplace(*look.theme ? QStringList{QStringLiteral("/usr/share/icons")}
                                   : QStringList{noThemes.path()},
                       *look.theme ? QString::fromLatin1(look.theme) : QStringLiteral("hicolor"));
        palette.emplace(look.dark ? darkPalette() : lightPalette());
    }

    // Bezels have to be registered before this call, since it starts the model the view is built
    // on. The wait uses EXPECT because ASSERT does not compile in a function that returns a value.
    ContentView &open() {
        start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    QAction &action(const char *name) { return *view->findChild<QAction *>(QString::fromLatin1(name)); }

    QWidget &toolbarButton(QAction &action) {
        for (QToolButton *button : view->findChildren<QToolButton *>())
            if (button->defaultAction() == &action)
                return *button;
        return *view->findChild<QToolBar *>(QStringLiteral("toolbar"))->widgetForAction(&action);
    }

    QColor ink(QPalette::ColorRole role) const {
        return QApplication::palette().color(QPalette::Active, role);
    }

    // Members are destroyed in reverse order: the view goes while its palette and theme scopes
    // still exist, and this folder outlives the theme scope that points at it.
    QTemporaryDir noThemes;
    std::optional<IconThemeScope> themes;
    std::optional<PaletteScope> palette;
    std::unique_ptr<ContentView> view;
};

TEST_P(WindowIconsTest, ToolbarAndEmptyStateShowLineDrawingsInTheTextColour) {
    const std::string look = describe(GetParam());
    open();
    for (const char *name : {"openAction", "pasteAction"})
        expectDrawnIn(inkOfAction(toolbarButton(action(name)), action(name)), ink(QPalette::ButtonText),
                      look + ", " + name);
    auto *emptyIcon = view->findChild<EmptyState *>()->findChild<IconView *>();
    ASSERT_NE(emptyIcon, nullptr);
    expectDrawnIn(inkOfIconView(*emptyIcon), ink(QPalette::WindowText), look + ", drop prompt");

    // No bezel is registered in this test, so the empty state stays and asks for one. The IconView
    // found earlier is measured again.
    loadScreenshot({300, 600});
    for (const char *name : {"rotateLeftAction", "rotateRightAction"}) {
        // Qt draws a disabled action's icon differently, so the colour check needs an enabled one.
        ASSERT_TRUE(action(name).isEnabled());
        expectDrawnIn(inkOfAction(toolbarButton(action(name)), action(name)), ink(QPalette::ButtonText),
                      look + ", " + name);
    }
    expectDrawnIn(inkOfIconView(*emptyIcon), ink(QPalette::WindowText), look + ", bezel prompt");
}

TEST_P(WindowIconsTest, ExportButtonBannerAndMenuShowLineDrawingsInTheirColours) {
    const std::string look = describe(GetParam());
    registerBezel(phone(QStringLiteral("iPhone 15.png"), QStringLiteral("iPhone 15")));
    open();
    loadScreenshot({300, 700});
    ASSERT_TRUE(action("exportAction").isEnabled());
    expectDrawnIn(inkOfAction(toolbarButton(action("exportAction")), action("exportAction")),
                  ink(QPalette::HighlightedText), look + ", export");

    auto *banner = view->findChild<AspectBanner *>();
    ASSERT_TRUE(banner->isVisible()) << "the screenshot does not fit the screen";
    auto *warning = banner->findChild<IconView *>();
    ASSERT_NE(warning, nullptr);
    // A fixed orange, about (255, 148, 0), expected in the light and the dark palette alike.
    expectDrawnIn(inkOfIconView(*warning), QColor::fromRgbF(1.0f, 0.58f, 0.0f), look + ", warning");
    auto *close = banner->findChild<QToolButton *>();
    const QIcon closeIcon = close->icon();
    // This button carries its own icon rather than an action's, so the blank is set on the button
    // itself.
    expectDrawnIn(inkOf(*close, [&](bool blank) { close->setIcon(blank ? blankIcon() : closeIcon); }),
                  ink(QPalette::WindowText), look + ", close");

    // The menu Qt opens for the row's context menu holds the row's own actions.
    auto *row = view->findChild<ModelRow *>();
    ASSERT_NE(row, nullptr);
    QMenu menu;
    menu.addActions(row->actions());
    menu.popup(view->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAction &remove = *row->actions().first();
    // A menu entry has no widget of its own, so the whole menu is pictured. One entry's icon
    // changes between the pictures, which leaves just that icon as the difference.
    expectDrawnIn(inkOfAction(menu, remove), ink(QPalette::WindowText), look + ", delete in the menu");
}

INSTANTIATE_TEST_SUITE_P(ThemesAndPalettes, WindowIconsTest,
                         ::testing::Values(Look{"", false}, Look{"", true}, Look{"Adwaita", false},
                                           Look{"Adwaita", true}, Look{"breeze", false},
                                           Look{"breeze", true}));
