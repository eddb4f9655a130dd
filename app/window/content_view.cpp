// SPDX-License-Identifier: MIT
#include "window/content_view.h"

#include "editor/bezel_editor_view.h"
#include "inspector/inspector_view.h"
#include "model/app_model.h"
#include "model/model_observation.h"
#include "preview/preview_pane.h"
#include "widgets/number_field.h"
#include "widgets/symbol_icon.h"
#include "widgets/window_style.h"
#include "window/save_preset_prompt.h"
#include "window/status_bar_view.h"
#include "window/window_keys.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the main window around one AppModel and carries traffic both ways. Toolbar actions and
// shortcuts call the model, and the model's change signals come back to refreshActions and the
// show methods. The alerts and the editor mirror optional values in the model: a value present
// opens the dialog, an empty one closes it, and a dialog the user closes resets the value.
// Deletion and preset naming start at the inspector instead, pass through a dialog and end in a
// model call. The toolbar must be built before refreshActions runs, because the action pointers
// are null until then.
constexpr QSize windowMinimum(900, 600);
constexpr QSize contentMinimum(820, 560);
constexpr QSize toolbarIconSize(18, 18);

// A one-point line between the parts of the window.
QWidget *divider(Qt::Orientation orientation, QWidget *parent) {
    auto *line = new QWidget(parent);
    if (orientation == Qt::Vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, WindowStyle::separator(palette));
    line->setPalette(palette);
    // A plain child widget does not paint its own background by default, so without this the
    // separator colour would not show.
    line->setAutoFillBackground(true);
    return line;
}

// The primary action, filled with the accent colour.
QToolButton *prominentButton(QAction *action, QWidget *parent) {
    auto *button = new QToolButton(parent);
    // The button takes text, icon, tooltip and enabled state from the action, so refreshActions
    // greys it out by disabling export_ alone.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    // The border always takes its room, so the focus ring changes only its colour.
    button->setStyleSheet(
        QStringLiteral("QToolButton { background-color: palette(highlight); color: palette(highlighted-text);"
                       " border: 2px solid palette(highlight); border-radius: 6px; padding: 2px 10px 2px 6px;"
                       " font-weight: 600; }"
                       "QToolButton:focus { border-color: palette(text); }"
                       "QToolButton:pressed { background-color: palette(dark); border-color: palette(dark); }"
                       "QToolButton:disabled { background-color: palette(mid); border-color: palette(mid);"
                       " color: palette(window); }"));
    return button;
}

// A sheet over the window: the title as the bold first line, the body below it, wide enough that
// short messages stay on one line.
QMessageBox *messageBox(const QString &objectName, QMessageBox::Icon icon, QWidget *window) {
    auto *box = new QMessageBox(window);
    box->setObjectName(objectName);
    // Blocks this window only. The box is shown with open(), which returns at once, so callers get
    // the answer through the finished signal.
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(icon);
    // The label is found by the object name Qt gives it internally. If the lookup fails, the title
    // merely keeps its normal weight.
    if (auto *title = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel"
                                      " { min-width: 380px; }"));
    return box;
}

} // namespace

// The model is held by reference, so it must outlive the window.
ContentView::ContentView(AppModel &model, QWidget *parent) : QMainWindow(parent), model_(model) {
    setWindowTitle(QStringLiteral("Shotmount"));
    setMinimumSize(windowMinimum);
    buildToolbar();
    buildContent();
    // This prompt is built once and reused, unlike the alerts, which are created on demand and
    // deleted after closing.
    savePresetPrompt_ = new SavePresetPrompt(this);
    savePresetPrompt_->setObjectName(QStringLiteral("savePresetPrompt"));
    savePresetPrompt_->setWindowModality(Qt::WindowModal);
    // Only acceptance is connected, so cancelling leaves the model untouched.
    connect(savePresetPrompt_, &QDialog::accepted, this,
            [this] { model_.savePreset(savePresetPrompt_->name()); });

    observe(model_, {&AppModel::screenshotChanged, &AppModel::previewChanged}, this,
            &ContentView::refreshActions);
    // These slots read the current value from the model, which lets the queued call below use them
    // without a signal.
    connect(&model_, &AppModel::errorMessageChanged, this, &ContentView::showErrorMessage);
    connect(&model_, &AppModel::importSummaryChanged, this, &ContentView::showImportSummary);
    connect(&model_, &AppModel::editingBezelChanged, this, &ContentView::showEditor);
    refreshActions();
    // What start-up left for the user is shown once the window is up.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Each call does nothing when the model holds no value: present returns on an absent
            // body with no alert open, and showEditor returns without a bezel.
            showErrorMessage();
            showImportSummary();
            showEditor();
        },
        Qt::QueuedConnection);
}

void ContentView::buildToolbar() {
    QToolBar *toolbar = addToolBar(QStringLiteral("ツールバー"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(toolbarIconSize);
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);

    const auto action = [&](const QString &text, Symbol symbol, QPalette::ColorRole ink,
                            const QString &toolTip) {
        auto *result = new QAction(SymbolIcon::icon(symbol, ink), text, this);
        // An action with no tooltip of its own falls back to its text, which is enough for the
        // rotate commands.
        if (!toolTip.isEmpty())
            result->setToolTip(toolTip);
        return result;
    };
    open_ = action(QStringLiteral("開く"), Symbol::open, QPalette::ButtonText,
                   QStringLiteral("スクリーンショットを選択 (Ctrl+O)"));
    // This action gets no shortcut: the paste key belongs to a separate window action further
    // down, which calls the model by another route.
    paste_ = action(QStringLiteral("ペースト"), Symbol::paste, QPalette::ButtonText,
                    QStringLiteral("クリップボードから貼り付け (Ctrl+V)"));
    rotateLeft_ = action(QStringLiteral("左回転"), Symbol::rotateLeft, QPalette::ButtonText, {});
    rotateRight_ = action(QStringLiteral("右回転"), Symbol::rotateRight, QPalette::ButtonText, {});
    export_ = action(QStringLiteral("書き出し"), Symbol::exportImage, QPalette::HighlightedText,
                     QStringLiteral("PNG を書き出し (Ctrl+E)"));
    open_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // A disabled action ignores its shortcut, so Ctrl+E does nothing without a preview.
    export_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    open_->setObjectName(QStringLiteral("openAction"));
    paste_->setObjectName(QStringLiteral("pasteAction"));
    rotateLeft_->setObjectName(QStringLiteral("rotateLeftAction"));
    rotateRight_->setObjectName(QStringLiteral("rotateRightAction"));
    export_->setObjectName(QStringLiteral("exportAction"));

    toolbar->addAction(open_);
    toolbar->addAction(paste_);
    toolbar->addSeparator();
    toolbar->addAction(rotateLeft_);
    toolbar->addAction(rotateRight_);
    // The expanding spacer takes the free width and so pushes the export button to the far end.
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    // Export goes in as a ready-made widget, not through addAction. That is why the focus loop
    // below leaves it out; prominentButton has already set its focus policy.
    toolbar->addWidget(prominentButton(export_, toolbar));
    // Reachable with Tab, and a click takes the focus, so a number being typed is committed.
    for (QAction *command : {open_, paste_, rotateLeft_, rotateRight_})
        toolbar->widgetForAction(command)->setFocusPolicy(Qt::StrongFocus);

    // A number typed but not yet committed takes effect before a command runs, whether the command
    // came from a click or from a shortcut that left the focus in the field.
    for (QAction *command : {open_, paste_, rotateLeft_, rotateRight_, export_})
        connect(command, &QAction::triggered, this, &ContentView::commitTypedNumber);
    // Slots run in the order they were connected. These connections must stay below the
    // commitTypedNumber loop, or a command would run before the typed number reached the model.
    connect(open_, &QAction::triggered, &model_, &AppModel::chooseScreenshot);
    connect(paste_, &QAction::triggered, &model_, &AppModel::pasteFromClipboard);
    connect(rotateLeft_, &QAction::triggered, &model_, &AppModel::rotateCounterClockwise);
    connect(rotateRight_, &QAction::triggered, &model_, &AppModel::rotateClockwise);
    connect(export_, &QAction::triggered, &model_, &AppModel::exportPNG);

    // Ctrl+V anywhere in the window drops the clipboard into the preview; a focused text field
    // claims the key for itself first.
    auto *pasteIntoPreview = new QAction(this);
    pasteIntoPreview->setObjectName(QStringLiteral("pasteIntoPreviewAction"));
    pasteIntoPreview->setShortcuts(QKeySequence::Paste);
    // The action sits in no toolbar or menu, and its shortcut works only once it is added to a
    // widget.
    addAction(pasteIntoPreview);
    connect(pasteIntoPreview, &QAction::triggered, this, &ContentView::pasteIntoPreview);

    // Closing the only window ends the program, so Ctrl+Q and Ctrl+W do the same.
    auto *closeWindow = new QAction(this);
    closeWindow->setObjectName(QStringLiteral("closeWindowAction"));
    closeWindow->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    addAction(closeWindow);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);

    // These commands win their keys even over a focused field. The paste action is left out on
    // purpose, so that a text field can still take Ctrl+V. The window is the parent and frees the
    // object.
    new WindowKeys(*this, {open_, export_, closeWindow});
}

void ContentView::buildContent() {
    auto *content = new QWidget(this);
    content->setMinimumSize(contentMinimum);
    previewPane_ = new PreviewPane(model_, content);
    inspector_ = new InspectorView(model_, content);
    statusBar_ = new StatusBarView(model_, content);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretch 1 gives the preview all the extra width; the divider and the inspector get none.
    row->addWidget(previewPane_, 1);
    row->addWidget(divider(Qt::Vertical, content));
    row->addWidget(inspector_);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row, 1);
    column->addWidget(divider(Qt::Horizontal, content));
    column->addWidget(statusBar_);
    setCentralWidget(content);

    // The inspector only asks. The model is called after the user has answered the dialog.
    connect(inspector_, &InspectorView::deleteModelRequested, this, &ContentView::confirmDelete);
    connect(inspector_, &InspectorView::savePresetRequested, this, &ContentView::askPresetName);
}

// Rotation follows the screenshot and export follows the preview, so with a screenshot but no
// preview only the rotate actions are enabled.
void ContentView::refreshActions() {
    const bool hasScreenshot = model_.screenshot().has_value();
    rotateLeft_->setEnabled(hasScreenshot);
    rotateRight_->setEnabled(hasScreenshot);
    export_->setEnabled(model_.preview().has_value());
}

// With the focus on another kind of widget, or nowhere, the cast gives null and nothing happens.
void ContentView::commitTypedNumber() {
    if (auto *field = qobject_cast<NumberField *>(QApplication::focusWidget()))
        field->commit();
}

void ContentView::pasteIntoPreview() {
    model_.handleClipboard(DropTarget::screenshot);
}

// The finished handler captures alert by reference, so callers must pass a member of this window,
// never a local pointer.
void ContentView::present(QPointer<QMessageBox> &alert, const QString &objectName, QMessageBox::Icon icon,
                          const QString &title, const std::optional<QString> &body,
                          const std::function<void()> &closed) {
    if (!body) {
        // done emits finished, so closing from the model's side runs the same cleanup as the OK
        // button, including closed().
        if (alert)
            alert->done(0);
        return;
    }
    if (!alert) {
        auto *box = messageBox(objectName, icon, this);
        box->setWindowTitle(title);
        box->setText(title);
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        // The pointer is cleared before closed() resets the model. If that reset signals back into
        // present, it finds no body and no alert and returns, instead of closing the box a second
        // time. Deletion is deferred because the box is still emitting its signal.
        connect(box, &QMessageBox::finished, this, [&alert, box, closed] {
            if (alert == box)
                alert.clear();
            box->deleteLater();
            closed();
        });
        alert = box;
    }
    // Reached for a new box and for one already open: a second message replaces the first in the
    // same box, and one OK dismisses it.
    alert->setInformativeText(*body);
    alert->open();
}

void ContentView::showErrorMessage() {
    present(errorAlert_, QStringLiteral("errorAlert"), QMessageBox::Warning, QStringLiteral("エラー"),
            model_.errorMessage(), [this] { model_.setErrorMessage(std::nullopt); });
}

void ContentView::showImportSummary() {
    present(importResult_, QStringLiteral("importResult"), QMessageBox::Information,
            QStringLiteral("ベゼルの取り込み結果"), model_.importSummary(),
            [this] { model_.setImportSummary(std::nullopt); });
}

void ContentView::showEditor() {
    const std::optional<Bezel> &bezel = model_.editingBezel();
    // The open draft already belongs to this bezel, so the editor stays and its draft is not
    // thrown away.
    if (editor_ && bezel && editor_->draft().id() == bezel->id())
        return;
    if (editor_) {
        // Replaced or withdrawn by the model: close it without touching the model again.
        BezelEditorView *old = editor_;
        editor_.clear();
        // Must come before reject, which emits finished. When the model switches from bezel A to
        // bezel B, the handler for A would otherwise set the editing bezel to nullopt and withdraw
        // B before its editor opened.
        disconnect(old, nullptr, this, nullptr);
        old->reject();
        old->deleteLater();
    }
    if (!bezel)
        return;
    auto *editor = new BezelEditorView(model_, *bezel, this);
    editor->setObjectName(QStringLiteral("bezelEditor"));
    editor->setWindowModality(Qt::WindowModal);
    // Runs however the user closes the editor. editor_ is emptied before the model is reset, so a
    // resulting showEditor call finds neither editor nor bezel and returns.
    connect(editor, &QDialog::finished, this, [this, editor] {
        if (editor_ == editor)
            editor_.clear();
        editor->deleteLater();
        model_.setEditingBezel(std::nullopt);
    });
    editor_ = editor;
    editor->open();
}

void ContentView::confirmDelete(const BezelModelGroup &group) {
    // A copy is kept because the answer arrives later. A second request while the box is open
    // replaces the group, and the texts set below change with it.
    modelToDelete_ = group;
    if (!deleteConfirmation_) {
        auto *box = messageBox(QStringLiteral("deleteConfirmation"), QMessageBox::Warning, this);
        QPushButton *remove = box->addButton(QStringLiteral("削除"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box->addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        // Deleting cannot be undone: Return and Escape both keep the bezels.
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
        connect(box, &QMessageBox::finished, this, [this, box, remove] {
            if (deleteConfirmation_ == box)
                deleteConfirmation_.clear();
            box->deleteLater();
            // The box is still alive here, since deleteLater waits for the event loop. Any way of
            // closing other than the remove button counts as a refusal.
            deleteConfirmed(box->clickedButton() == remove);
        });
        deleteConfirmation_ = box;
    }
    // Set on every request, not just on creation, so a reused box names the current group. A group
    // of 3 bezels puts 3 into the count below.
    const QString title = QStringLiteral("「%1」を削除しますか？").arg(group.model);
    deleteConfirmation_->setWindowTitle(title);
    deleteConfirmation_->setText(title);
    deleteConfirmation_->setInformativeText(
        QStringLiteral("この機種の向き・色違いのベゼル %1 枚がすべて削除されます。")
            .arg(group.bezels.size()));
    deleteConfirmation_->open();
}

void ContentView::deleteConfirmed(bool confirmed) {
    // Emptied whatever the answer, so a refused group cannot be deleted by a later confirmation.
    const std::optional<BezelModelGroup> group = std::exchange(modelToDelete_, std::nullopt);
    if (confirmed && group)
        model_.deleteModel(*group);
}

void ContentView::askPresetName() {
    // The prompt object is reused and would otherwise still show the name typed last time.
    savePresetPrompt_->setName(QString());
    savePresetPrompt_->open();
}
