// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <optional>

class AppModel;
class BezelEditorView;
class InspectorView;
class PreviewPane;
class QAction;
class SavePresetPrompt;
class StatusBarView;

// The program's window: toolbar, preview pane, inspector column and status bar, and every dialog
// the window shows. All it displays comes from the model; every control calls the model.
class ContentView : public QMainWindow {
    Q_OBJECT

public:
    explicit ContentView(AppModel &model, QWidget *parent = nullptr);

    PreviewPane &previewPane() const { return *previewPane_; }
    InspectorView &inspector() const { return *inspector_; }
    StatusBarView &statusBarView() const { return *statusBar_; }

    // The model whose deletion waits for confirmation.
    const std::optional<BezelModelGroup> &modelToDelete() const { return modelToDelete_; }

    // Asks before deleting every bezel of group.
    void confirmDelete(const BezelModelGroup &group);
    // Opens the prompt for a new preset's name, starting empty.
    void askPresetName();

protected:
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void buildToolbar();
    void buildContent();
    void refreshActions();
    void commitTypedNumber();
    void pasteIntoPreview();

    void showErrorMessage();
    void showImportSummary();
    void showEditor();
    // Shows body in the alert, creating it when needed; closes the alert when body is absent.
    void present(QPointer<QMessageBox> &alert, const QString &objectName, QMessageBox::Icon icon,
                 const QString &title, const std::optional<QString> &body,
                 const std::function<void()> &closed);
    void deleteConfirmed(bool confirmed);

    AppModel &model_;
    QAction *open_ = nullptr;
    QAction *paste_ = nullptr;
    QAction *rotateLeft_ = nullptr;
    QAction *rotateRight_ = nullptr;
    QAction *export_ = nullptr;
    PreviewPane *previewPane_ = nullptr;
    InspectorView *inspector_ = nullptr;
    StatusBarView *statusBar_ = nullptr;

    QPointer<QMessageBox> errorAlert_;
    QPointer<QMessageBox> importResult_;
    QPointer<QMessageBox> deleteConfirmation_;
    SavePresetPrompt *savePresetPrompt_ = nullptr;
    QPointer<BezelEditorView> editor_;
    std::optional<BezelModelGroup> modelToDelete_;
};
