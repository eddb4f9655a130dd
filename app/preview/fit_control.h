// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;

// The two quiet buttons over the preview that fit the whole screenshot into the screen or let it
// fill the screen; shown while there is a preview.
class FitControl : public QWidget {
    Q_OBJECT

public:
    explicit FitControl(AppModel &model, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &model_;
};
