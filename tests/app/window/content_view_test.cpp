// SPDX-License-Identifier: MIT
#include "editor/bezel_editor_view.h"
#include "inspector/inspector_view.h"
#include "model/app_model_fixture.h"
#include "preview/aspect_banner.h"
#include "preview/empty_state.h"
#include "preview/fit_control.h"
#include "preview/preview_canvas.h"
#include "preview/preview_pane.h"
#include "shotmount.h"
#include "window/content_view.h"
#include "window/save_preset_prompt.h"
#include "window/status_bar_view.h"

#include "fixtures.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Labels of the widget's subtree that are shown (or would be once the window is).
QStringList shownTexts(const QWidget &root, const QWidget &window) {
    // Labels without text are left out, so a line that is merely emptied counts as gone. The order
    // is that of findChildren, which matters where a test compares the whole list.
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&window) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// Returns the first match, shown or hidden, and null when there is none; tests that care about
// visibility check it themselves.
QPushButton *buttonWithText(const QWidget &root, const QString &text) {
    for (QPushButton *button : root.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The iPhone 16's 300 × 600 screen fits a 1:2 screenshot; the iPhone 15's 300 × 700 does not.
TestBezel iPhone(int number, QSize image, QRect screen, const std::optional<QString> &color = std::nullopt) {
    // Number 15 with the colour Black gives the file "iPhone 15 - Black.png" and the model name
    // "iPhone 15". Bezels of different colours therefore share a model.
    const QString name = QStringLiteral("iPhone %1").arg(number);
    return {name + (color ? QStringLiteral(" - ") + *color : QString()) + QStringLiteral(".png"),
            name,
            BezelOrientation::portrait,
            color,
            std::nullopt,
            image,
            screen};
}
const TestBezel iPhone16 = iPhone(16, {400, 700}, {50, 50, 300, 600});
const TestBezel iPhone15 = iPhone(15, {400, 800}, {50, 50, 300, 700});

// Encodes in memory, giving the bytes that a clipboard would carry as image/png.
QByteArray png(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Base of the window tests. A test registers its bezels first, then calls open(), which makes the
// view that the other helpers search; they must not be called before it.
class ContentViewTest : public AppModelTest {
protected:
    ContentView &open() {
        // Starts the model unless the test has done so, which lets a test change the model before
        // any window exists.
        if (!model)
            start();
        view = std::make_unique<ContentView>(*model);
        view->resize(1000, 700);
        view->show();
        // Key presses reach the window's shortcuts only while it is active, so the helper waits
        // for that.
        QApplication::setActiveWindow(view.get());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get())) << "the window should become active";
        // Lets pending layout and paint events run, so tests can read geometry straight away.
        QCoreApplication::processEvents();
        return *view;
    }

    QAction &action(const char *name) {
        auto *found = view->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no action " << name;
        return *found;
    }

    // An empty list stands for a hidden or absent empty state as well as for one without text.
    QStringList emptyStateTexts() {
        const auto *empty = view->findChild<EmptyState *>();
        return empty && empty->isVisibleTo(view.get()) ? shownTexts(*empty, *view) : QStringList();
    }

    AspectBanner &banner() { return *view->findChild<AspectBanner *>(); }

    // Null when no such dialog exists, so tests assert on the result before using it.
    template <typename Dialog> Dialog *dialog(const char *name) {
        return view->findChild<Dialog *>(QString::fromLatin1(name));
    }

    // The caller owns the returned data; a drag event just points to it.
    QMimeData *screenshotFileData() {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(screenshotFile({600, 1400}, QStringLiteral("Dropped.png")))});
        return data;
    }

    // Destroyed before the base fixture's members, so the view does not outlive the model it
    // refers to.
    std::unique_ptr<ContentView> view;
};

TEST_F(ContentViewTest, EmptyWindowAsksForAScreenshotAndDisablesWhatNeedsOne) {
    open();
    EXPECT_EQ(emptyStateTexts(),
              QStringList({QStringLiteral("スクリーンショットをドロップ"),
                           QStringLiteral("Ctrl+V でペースト、または上の「開く」から選択")}));
    EXPECT_TRUE(action("openAction").isEnabled());
    EXPECT_TRUE(action("pasteAction").isEnabled());
    EXPECT_FALSE(action("rotateLeftAction").isEnabled());
    EXPECT_FALSE(action("rotateRightAction").isEnabled());
    EXPECT_FALSE(action("exportAction").isEnabled());
    EXPECT_EQ(view->statusBarView().texts(), QStringList({QStringLiteral("ベゼルが未選択です")}));
    EXPECT_FALSE(banner().isVisibleTo(view.get()));

    // The shortcut belongs to the export action, which is disabled here, so no panel may be asked
    // for.
    QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(services.exportPanels.size(), 0) << "Ctrl+E without a preview must do nothing";
}

TEST_F(ContentViewTest, ScreenshotWithoutBezelAsksForABezel) {
    // No bezel is registered, so there is a screenshot but nothing to put it in: rotating works
    // while exporting does not.
    open();
    loadScreenshot({600, 1400});
    EXPECT_EQ(emptyStateTexts(), QStringList({QStringLiteral("ベゼルを選択してください")}));
    EXPECT_TRUE(action("rotateLeftAction").isEnabled());
    EXPECT_TRUE(action("rotateRightAction").isEnabled());
    EXPECT_FALSE(action("exportAction").isEnabled());
}

TEST_F(ContentViewTest, EmptyStateStaysCentredWhenItsTextChanges) {
    open();
    const auto *empty = view->findChild<EmptyState *>();
    ASSERT_NE(empty, nullptr);
    const QPoint paneCentre = view->previewPane().rect().center();
    // One pixel of slack covers the rounding when the pane and the frame differ by an odd number
    // of pixels.
    EXPECT_LE((empty->geometry().center() - paneCentre).manhattanLength(), 1) << "asking for a screenshot";
    loadScreenshot({600, 1400});
    EXPECT_LE((empty->geometry().center() - paneCentre).manhattanLength(), 1)
        << "asking for a bezel, without the hint line";
    // Without this a frame that kept its old, larger size could still pass as centred.
    EXPECT_EQ(empty->size(), empty->sizeHint()) << "the frame should hug the shorter text";
}

TEST_F(ContentViewTest, ToolbarCarriesTheLabelsTooltipsAndShortcut) {
    open();
    EXPECT_EQ(action("openAction").text(), QStringLiteral("開く"));
    EXPECT_EQ(action("openAction").toolTip(), QStringLiteral("スクリーンショットを選択 (Ctrl+O)"));
    // The tooltip merely mentions the keys; this checks the shortcut that is really bound.
    EXPECT_EQ(action("openAction").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(action("pasteAction").text(), QStringLiteral("ペースト"));
    EXPECT_EQ(action("pasteAction").toolTip(), QStringLiteral("クリップボードから貼り付け (Ctrl+V)"));
    EXPECT_EQ(action("rotateLeftAction").text(), QStringLiteral("左回転"));
    EXPECT_EQ(action("rotateRightAction").text(), QStringLiteral("右回転"));
    EXPECT_EQ(action("exportAction").text(), QStringLiteral("書き出し"));
    EXPECT_EQ(action("exportAction").toolTip(), QStringLiteral("PNG を書き出し (Ctrl+E)"));
    EXPECT_EQ(action("exportAction").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

TEST_F(ContentViewTest, WithAPreviewTheCanvasShowsAndExportWorksFromTheShortcut) {
    registerBezel(iPhone15);
    open();
    loadScreenshot({600, 1400});
    EXPECT_TRUE(emptyStateTexts().isEmpty());
    EXPECT_TRUE(view->previewPane().canvas().isVisibleTo(view.get()));
    // Stops here if the action is disabled, as the key press below would then fail without showing
    // why.
    ASSERT_TRUE(action("exportAction").isEnabled());
    QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(services.exportPanels.size(), 1) << "Ctrl+E should ask where to export";

    // The file that the open action gets as the user's choice, so no dialog has to be worked. Its
    // size differs from the first screenshot's, which shows that it was really loaded.
    services.screenshotChoice = screenshotFile({300, 700}, QStringLiteral("Chosen.png"));
    action("openAction").trigger();
    EXPECT_EQ(model->screenshot()->size(), QSize(300, 700)) << "開く should load the chosen file";
    // The spy starts after both screenshots are loaded, so it counts the one rotation made by the
    // action and no earlier signals.
    QSignalSpy rotations(model.get(), &AppModel::rotationChanged);
    action("rotateRightAction").trigger();
    EXPECT_EQ(rotations.count(), 1);
}

TEST_F(ContentViewTest, StatusBarNamesTheBezelItsOrientationPlainSizeAndBackground) {
    registerBezel(iPhone15);
    open();
    EXPECT_EQ(view->statusBarView().texts(),
              QStringList({QStringLiteral("iPhone 15"), QStringLiteral("縦向き"), QStringLiteral("400×800"),
                           QStringLiteral("背景: 透明")}))
        << "no export hint without a screenshot";
    // Wider than tall, which turns the 400 × 800 bezel to 800 × 400.
    loadScreenshot({1400, 600});
    model->setBackgroundKind(BackgroundKind::gradient);
    // Chosen to show that the status bar does not follow the export size: the text below still
    // gives the bezel's own 800 × 400.
    model->setExportSizeID(AppStoreSize::all().first().id());
    EXPECT_EQ(view->statusBarView().texts(),
              QStringList({QStringLiteral("iPhone 15"), QStringLiteral("横向き"), QStringLiteral("800×400"),
                           QStringLiteral("背景: グラデーション"), QStringLiteral("Ctrl+E で書き出し")}))
        << "a wide screenshot turns the bezel; the size stays the plain export's";
}

TEST(AspectBannerText, PrintsBothRatiosWithTwoDecimalsAsPrintfRoundsThem) {
    // The two ratios go in as numbers; the texts hold them rounded to two decimals, with the
    // reason for each rounding beside them.
    struct Case {
        double screenshot;
        QString model;
        double screen;
        QString text;
        const char *why;
    };
    // 300 / 700 is 0.4286 and prints as 0.43. Of the exact halves, 1.125 goes down to 1.12 and
    // 0.375 up to 0.38, each to the even digit. The last name holds a %1, which must not be taken
    // for a placeholder.
    const Case cases[] = {
        {0.5, QStringLiteral("iPhone 15"), 300.0 / 700.0,
         QStringLiteral("縦横比が合いません（スクショ 0.50 / iPhone 15 0.43）"), "plain rounding"},
        {2.675, QStringLiteral("Mac"), 1.0 / 3.0,
         QStringLiteral("縦横比が合いません（スクショ 2.67 / Mac 0.33）"),
         "2.675 is stored just below itself and rounds down"},
        {1.125, QStringLiteral("iPad"), 0.375,
         QStringLiteral("縦横比が合いません（スクショ 1.12 / iPad 0.38）"),
         "exact binary halves round to the even digit"},
        {0.5, QStringLiteral("100% %1 Phone"), 2,
         QStringLiteral("縦横比が合いません（スクショ 0.50 / 100% %1 Phone 2.00）"),
         "a name with per cent signs is printed as it is"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AspectBanner::message(c.screenshot, c.model, c.screen), c.text) << c.why;
}

TEST_F(ContentViewTest, AspectBannerWithoutSuggestionOffersCroppingAndClosing) {
    registerBezel(iPhone15);
    open();
    // A ratio of 0.50 against the screen's 0.43. With no other bezel registered there is nothing
    // to suggest.
    loadScreenshot({500, 1000});
    ASSERT_TRUE(banner().isVisibleTo(view.get()));
    EXPECT_TRUE(shownTexts(banner(), *view)
                    .contains(QStringLiteral("縦横比が合いません（スクショ 0.50 / iPhone 15 0.43）")));
    // The close button is a QToolButton and so not in this list; a visible button for switching
    // models would be.
    QStringList buttons;
    for (const QPushButton *button : banner().findChildren<QPushButton *>())
        if (button->isVisibleTo(view.get()))
            buttons.append(button->text());
    EXPECT_EQ(buttons, QStringList({QStringLiteral("切り抜きで合わせる")}));

    buttonWithText(banner(), QStringLiteral("切り抜きで合わせる"))->click();
    // Zoom 1 is the scale at which the picture just covers the screen.
    EXPECT_EQ(model->crop().zoom, 1) << "cropping to fit fills the screen";
    EXPECT_TRUE(banner().isVisibleTo(view.get())) << "filling does not hide the warning";

    auto *close = banner().findChild<QToolButton *>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("この警告を閉じる（新しい画像を読み込むと、また表示します）"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("警告を閉じる"));
    close->click();
    EXPECT_FALSE(banner().isVisibleTo(view.get()));
    // The same size again: it is the new load that brings the warning back, not a changed ratio.
    loadScreenshot({500, 1000});
    EXPECT_TRUE(banner().isVisibleTo(view.get())) << "a new image brings the warning back";
}

TEST_F(ContentViewTest, AspectBannerSuggestsTheFittingModelAndSwitchesToIt) {
    registerBezel(iPhone15);
    registerBezel(iPhone16);
    open();
    struct Case {
        QSize screenshot;
        bool needsRotation;
        QString label;
    };
    // 500 × 1000 has the 1:2 shape of the iPhone 16 screen as it is; 1000 × 500 has it only after
    // a quarter turn, which changes the button's label.
    for (const Case &c : {Case{{500, 1000}, false, QStringLiteral("iPhone 16 に切り替え")},
                          Case{{1000, 500}, true, QStringLiteral("回転して iPhone 16 に切り替え")}}) {
        loadScreenshot(c.screenshot);
        const QList<BezelModelGroup> groups = model->modelGroups();
        // Looked up again in each round, by name, as the groups are fetched anew after the load.
        const auto older = std::find_if(groups.begin(), groups.end(), [](const BezelModelGroup &group) {
            return group.model == QStringLiteral("iPhone 15");
        });
        ASSERT_NE(older, groups.end());
        // Selected by hand after each load, because the first round ends with iPhone 16 chosen,
        // and with that one there would be nothing to suggest.
        model->selectModel(*older);
        ASSERT_FALSE(model->suggestedBezels().isEmpty());
        // Checks the model's own suggestion first, so a failure here is told apart from a wrong
        // label in the banner.
        ASSERT_EQ(model->suggestedBezels().first().needsRotation, c.needsRotation);
        QPushButton *suggestion = buttonWithText(banner(), c.label);
        ASSERT_NE(suggestion, nullptr) << "no button " << c.label.toStdString();
        ASSERT_TRUE(suggestion->isVisibleTo(view.get()));
        suggestion->click();
        EXPECT_EQ(model->selectedBezel()->modelName(), QStringLiteral("iPhone 16"));
        EXPECT_FALSE(banner().isVisibleTo(view.get())) << "the suggested model fits";
    }
}

TEST_F(ContentViewTest, FitControlShowsWithAPreviewAndFitsOrFills) {
    registerBezel(iPhone15);
    open();
    QAbstractButton *fit = nullptr;
    QAbstractButton *fill = nullptr;
    for (QAbstractButton *button : view->previewPane().findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("収める"))
            fit = button;
        if (button->text() == QStringLiteral("埋める"))
            fill = button;
    }
    // Both buttons are found by their text, so a changed label stops the test here instead of at a
    // null pointer.
    ASSERT_TRUE(fit && fill);
    EXPECT_FALSE(fit->isVisibleTo(view.get()));
    loadScreenshot({500, 1000});
    EXPECT_TRUE(fit->isVisibleTo(view.get()));
    fill->click();
    EXPECT_EQ(model->crop().zoom, 1);
    fit->click();
    // Covering the 300 × 700 screen with 500 × 1000 takes a scale of 0.7, fitting inside it 0.6.
    // Relative to the cover scale that is a zoom of about 0.86.
    EXPECT_LT(model->crop().zoom, 1) << "a taller screen fits the screenshot below the cover zoom";
}

TEST_F(ContentViewTest, FitControlKeepsTwelvePointsFromThePaneEdgesAndTheBanner) {
    registerBezel(iPhone15);
    open();
    const PreviewPane &pane = view->previewPane();
    const auto *fitControl = pane.findChild<FitControl *>();
    ASSERT_NE(fitControl, nullptr);

    // Exactly the shape of the screen, so there is no warning to push the buttons down.
    loadScreenshot({300, 700});
    ASSERT_FALSE(banner().isVisibleTo(view.get())) << "a fitting screenshot shows no warning";
    EXPECT_EQ(fitControl->geometry().top(), 12) << "without the banner the buttons sit 12 below the top";
    // QRect::right() is the last column inside the rectangle, hence the extra 1 when the gap to
    // the edge is measured.
    EXPECT_EQ(pane.width() - 1 - fitControl->geometry().right(), 12);

    loadScreenshot({500, 1000});
    ASSERT_TRUE(banner().isVisibleTo(view.get()));
    EXPECT_EQ(banner().geometry().topLeft(), QPoint(12, 12));
    EXPECT_EQ(pane.width() - 1 - banner().geometry().right(), 12);
    // The first row below the banner is bottom() + 1, and the gap of 12 starts there.
    EXPECT_EQ(fitControl->geometry().top(), banner().geometry().bottom() + 1 + 12)
        << "the buttons keep their own 12 below the banner";
}

// The smallest window, where the warning wraps onto a second line, and the usual size.
TEST_F(ContentViewTest, AspectBannerLeavesThePictureAndItsHandlesBelowIt) {
    registerBezel(iPhone15);
    registerBezel(iPhone16);
    open();
    // Iphone 16 would fit this screenshot and leave no warning, so the worse match is selected
    // outright.
    model->setSelectedBezelFile(iPhone15.file);
    loadScreenshot({500, 1000});
    // Fills the screen so that the picture and its handles take up a known, large part of the
    // canvas.
    model->fillScreen();
    for (const QSize window : {QSize(900, 600), QSize(1240, 820)}) {
        view->resize(window);
        // The banner's wrapping and the canvas size follow from layout events, which have to run
        // before any geometry is read.
        QCoreApplication::processEvents();
        // A window that refused the size would make the checks below pass or fail for the wrong
        // reason.
        ASSERT_EQ(view->size(), window);
        ASSERT_TRUE(banner().isVisibleTo(view.get()));
        const PreviewPane &pane = view->previewPane();
        const PreviewCanvas &canvas = pane.canvas();
        const int bannerBottom = banner().geometry().bottom();
        if (window == QSize(900, 600)) {
            // At a width of 4000 the text fits on one line, so a greater height means that it has
            // wrapped.
            EXPECT_GT(banner().height(), banner().heightForWidth(4000)) << "the warning wraps here";
        }
        // The canvas has its own coordinates; its points are mapped to the pane, in which the
        // banner's geometry is given.
        EXPECT_GT(canvas.mapTo(&pane, canvas.pictureRect().topLeft()).y(), bannerBottom);
        for (const PreviewGeometry::Corner corner : PreviewGeometry::corners) {
            const std::optional<QRectF> target = canvas.handleTarget(corner);
            ASSERT_TRUE(target);
            // Moves the handle's rectangle by the canvas's position in the pane, so that both
            // rectangles share one origin.
            const QRectF inPane = target->translated(canvas.mapTo(&pane, QPoint(0, 0)));
            EXPECT_FALSE(inPane.intersects(QRectF(banner().geometry())))
                << "a handle lies under the banner at " << window.width() << " × " << window.height();
        }
        EXPECT_EQ(pane.findChild<FitControl *>()->geometry().top(), bannerBottom + 1 + 12);
    }
}

TEST_F(ContentViewTest, AcceptableDragHighlightsThePaneAndTheDropLoadsTheScreenshot) {
    registerBezel(iPhone15);
    open();
    PreviewPane &pane = view->previewPane();
    // Declared ahead of the event, which keeps a plain pointer to the data and does not own it.
    const std::unique_ptr<QMimeData> text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("not a picture"));
    QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, text.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&pane, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(pane.isTargeted());

    // Has to outlive the enter and drop events below, as both point to it.
    const std::unique_ptr<QMimeData> file(screenshotFileData());
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, file.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&pane, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(pane.isTargeted()) << "the highlight shows at once";
    QDragLeaveEvent leave;
    // Leaving without a drop has to take the highlight away too.
    QCoreApplication::sendEvent(&pane, &leave);
    EXPECT_FALSE(pane.isTargeted());

    // Enters again after the leave, as a drop follows an enter in a real drag; the highlight is
    // then on when the drop arrives.
    QCoreApplication::sendEvent(&pane, &enter);
    // Set up before the drop, so that the signal cannot slip past between the drop and the wait.
    QSignalSpy loaded(model.get(), &AppModel::screenshotChanged);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, file.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&pane, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(pane.isTargeted());
    // The file loads after the drop event has returned, so the size can be read only once the
    // signal has come.
    ASSERT_TRUE(loaded.wait()) << "the dropped file should load";
    EXPECT_EQ(model->screenshot()->size(), QSize(600, 1400));
}

TEST_F(ContentViewTest, PasteKeysPasteTheClipboardIntoThePreview) {
    open();
    struct Case {
        const char *keys;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
        QSize image;
    };
    // The two images differ in size, so the second round cannot pass on the picture left from the
    // first.
    for (const Case &c : {Case{"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {300, 500}},
                          Case{"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, {320, 520}}}) {
        services.clipboard = std::make_unique<QMimeData>();
        // The image is offered as PNG bytes under its MIME type, not as a ready QImage, so pasting
        // has to decode it.
        services.clipboard->setData(QStringLiteral("image/png"), png(Fixtures::filled(c.image, Qt::blue)));
        // A new spy for each round, listening before the key is pressed, as the image may arrive
        // later.
        QSignalSpy loaded(model.get(), &AppModel::screenshotChanged);
        QTest::keyClick(view.get(), c.key, c.modifier);
        ASSERT_TRUE(loaded.wait()) << c.keys << " should hand the clipboard image to the model";
        EXPECT_EQ(model->screenshot()->size(), c.image) << c.keys;
    }
}

TEST_F(ContentViewTest, ErrorAndImportReportsShowAsAlertsThatClearTheirMessage) {
    open();
    // Ties a dialog's object name to the model message behind it, so one loop can check both
    // alerts. The setter and getter work on optionals, where no value means no message.
    struct Case {
        const char *name;
        QString title;
        std::function<void(const std::optional<QString> &)> set;
        std::function<std::optional<QString>()> get;
    };
    const Case cases[] = {
        {"errorAlert", QStringLiteral("エラー"), [this](const auto &text) { model->setErrorMessage(text); },
         [this] { return model->errorMessage(); }},
        {"importResult", QStringLiteral("ベゼルの取り込み結果"),
         [this](const auto &text) { model->setImportSummary(text); },
         [this] { return model->importSummary(); }},
    };
    for (const Case &c : cases) {
        // Setting the message is all it takes: the window has to react to the model's change by
        // itself.
        c.set(QStringLiteral("3 枚を追加しました"));
        auto *alert = dialog<QMessageBox>(c.name);
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_TRUE(alert->isVisible()) << c.name;
        EXPECT_EQ(alert->windowTitle(), c.title);
        EXPECT_EQ(alert->informativeText(), QStringLiteral("3 枚を追加しました"));
        ASSERT_EQ(alert->buttons().size(), 1);
        // Clicking the single button closes the alert, which has to clear the message as well. A
        // message left in place would not count as dealt with.
        alert->buttons().first()->click();
        EXPECT_FALSE(c.get()) << c.name << " should be cleared when the alert closes";
    }
}

TEST_F(ContentViewTest, ErrorFromStartUpShowsOnceTheWindowIsUp) {
    // Started by hand so that the error is already set when the window is made. Nothing changes
    // afterwards that could announce it, so the window has to look for itself.
    start();
    model->setErrorMessage(QStringLiteral("同梱ベゼルのコピーに失敗: 権限がありません"));
    open();
    auto *alert = dialog<QMessageBox>("errorAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
}

TEST_F(ContentViewTest, DeleteConfirmationCountsTheModelsBezelsAndDeletesOnlyWhenConfirmed) {
    // Three colours of one model form a single group, so deleting it concerns 3 bezels, the number
    // that the text has to give.
    for (const QString &color : {QStringLiteral("Black"), QStringLiteral("Blue"), QStringLiteral("Pink")})
        registerBezel(iPhone(15, {400, 800}, {50, 50, 300, 700}, color));
    open();
    const BezelModelGroup group = model->modelGroups().first();
    ASSERT_EQ(group.bezels.size(), 3);

    // Emits the inspector's request directly, without going through its menu or buttons; what is
    // tested is how the window answers it.
    Q_EMIT view->inspector().deleteModelRequested(group);
    auto *confirmation = dialog<QMessageBox>("deleteConfirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), QStringLiteral("「iPhone 15」を削除しますか？"));
    EXPECT_EQ(confirmation->informativeText(),
              QStringLiteral("この機種の向き・色違いのベゼル 3 枚がすべて削除されます。"));
    // The window remembers the group while it asks, and has to forget it after either answer.
    EXPECT_EQ(view->modelToDelete(), group);
    buttonWithText(*confirmation, QStringLiteral("キャンセル"))->click();
    EXPECT_EQ(model->bezels().size(), 3) << "cancel keeps the bezels";
    EXPECT_FALSE(view->modelToDelete());

    Q_EMIT view->inspector().deleteModelRequested(group);
    // Looked up again, since the dialog from the first request may have been replaced.
    confirmation = dialog<QMessageBox>("deleteConfirmation");
    ASSERT_NE(confirmation, nullptr);
    buttonWithText(*confirmation, QStringLiteral("削除"))->click();
    EXPECT_TRUE(model->bezels().isEmpty());
    EXPECT_FALSE(view->modelToDelete());
}

TEST_F(ContentViewTest, SavePresetPromptStartsEmptyAndSavesTheNameAsTyped) {
    registerBezel(iPhone15);
    open();
    Q_EMIT view->inspector().savePresetRequested();
    auto *prompt = dialog<SavePresetPrompt>("savePresetPrompt");
    ASSERT_TRUE(prompt && prompt->isVisible());
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("プリセットを保存"));
    EXPECT_TRUE(shownTexts(*prompt, *prompt).contains(QStringLiteral("プリセットを保存")))
        << "the title must show inside the prompt, which may have no title bar";
    EXPECT_TRUE(shownTexts(*prompt, *prompt)
                    .contains(QStringLiteral("現在のベゼル・背景を保存します（同名は上書き）")));
    EXPECT_TRUE(shownTexts(*prompt, *prompt).contains(QStringLiteral("名前")));
    auto *name = prompt->findChild<QLineEdit *>();
    EXPECT_TRUE(name->text().isEmpty());
    // insert() adds at the cursor and would keep any old text, so the saved name also shows that
    // the field was empty.
    name->insert(QStringLiteral("旅行"));
    buttonWithText(*prompt, QStringLiteral("保存"))->click();
    ASSERT_EQ(model->presets().size(), 1);
    EXPECT_EQ(model->presets().first().name, QStringLiteral("旅行"));
    EXPECT_FALSE(prompt->isVisible());

    Q_EMIT view->inspector().savePresetRequested();
    // Uses the line edit found at the first opening, so it relies on the same prompt being shown
    // again.
    EXPECT_TRUE(name->text().isEmpty()) << "the name is cleared when the prompt opens again";
    name->insert(QStringLiteral("仕事"));
    buttonWithText(*prompt, QStringLiteral("キャンセル"))->click();
    EXPECT_EQ(model->presets().size(), 1) << "cancel saves nothing";
}

TEST_F(ContentViewTest, EditorSheetOpensForTheEditedBezelAndClearsItOnClose) {
    const Bezel bezel = registerBezel(iPhone15);
    open();
    model->setEditingBezel(bezel);
    // Expected at once after the model is told, without running the event loop.
    auto *editor = view->findChild<BezelEditorView *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->draft(), bezel);
    EXPECT_TRUE(editor->isModal());
    // Closes the sheet the way Escape or cancel does, without saving the draft.
    editor->reject();
    EXPECT_FALSE(model->editingBezel()) << "closing the sheet ends the editing";

    model->setEditingBezel(bezel);
    // The closed first sheet may still be among the window's children, so the visible one is
    // picked. QPointer turns null if its sheet is deleted.
    QPointer<BezelEditorView> second;
    for (BezelEditorView *candidate : view->findChildren<BezelEditorView *>())
        if (candidate->isVisible())
            second = candidate;
    ASSERT_TRUE(second);
    // The other direction: here the model ends the editing and the sheet has to follow.
    model->setEditingBezel(std::nullopt);
    EXPECT_FALSE(second->isVisible()) << "the sheet closes when the model withdraws the bezel";
}

TEST_F(ContentViewTest, WindowRendersAtItsSizeAndKeepsItsMinimum) {
    registerBezel(iPhone15);
    open();
    loadScreenshot({600, 1400});
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Shotmount"));
    EXPECT_GE(view->minimumWidth(), 900);
    EXPECT_GE(view->minimumHeight(), 600);
    // Asks for less than the minimum; Qt holds the window at its minimum size instead.
    view->resize(500, 300);
    EXPECT_GE(view->width(), 900);
    EXPECT_GE(view->height(), 600);

    view->resize(1000, 700);
    const QImage shot = view->grab().toImage();
    // The picture is in device pixels, so on a screen with ratio 2 it measures 2000 × 1400.
    EXPECT_EQ(shot.size(), QSize(1000, 700) * shot.devicePixelRatio());
    QSet<QRgb> colors;
    // Looks at every seventh pixel in both directions, 143 × 100 samples at ratio 1, which is
    // plenty to tell a drawn window from a blank one.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colors.insert(shot.pixel(x, y));
    EXPECT_GT(colors.size(), 20) << "the rendered window looks blank";
    const QRectF picture = view->previewPane().canvas().pictureRect();
    EXPECT_GT(picture.width(), 100) << "the preview should take a good part of the pane";
}

TEST(ShotmountScene, MakesOneModelAndOneWindowOfAtLeast900By600) {
    // Runs without the fixture, on the scene that builds its own model and window.
    Shotmount scene;
    AppModel &model = scene.model();
    EXPECT_EQ(&scene.model(), &model) << "the model is made once";
    ContentView &window = scene.openWindow();
    // Asking for the window a second time has to hand back the same one, not open another.
    EXPECT_EQ(&scene.openWindow(), &window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Shotmount"));
    EXPECT_GE(window.width(), 900);
    EXPECT_GE(window.height(), 600);
    EXPECT_EQ(window.minimumSize(), QSize(900, 600));
}
