// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

#include <QScrollArea>

class AppModel;

// The fixed-width column at the right of the main window: model list, variant pickers, size and
// position, background, export size and presets. Reads and writes the model only; the two
// requests that need a dialog of the main window are signalled.
class InspectorView : public QScrollArea {
    Q_OBJECT

public:
    explicit InspectorView(AppModel &model, QWidget *parent = nullptr);

Q_SIGNALS:
    // The model list's context menu asked to delete every bezel of group.
    void deleteModelRequested(const BezelModelGroup &group);
    // "現在の設定を保存…" was pressed.
    void savePresetRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
