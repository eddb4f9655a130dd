// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QDialog>

class AppModel;

// The sheet in which a bezel's detected screen area is checked and corrected. Edits a private
// copy; only "保存" hands it to the model.
class BezelEditorView : public QDialog {
    Q_OBJECT

public:
    BezelEditorView(AppModel &model, const Bezel &bezel, QWidget *parent = nullptr);

    const Bezel &draft() const { return draft_; }

private:
    AppModel &model_;
    Bezel draft_;
};
