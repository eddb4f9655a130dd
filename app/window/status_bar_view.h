// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class QLabel;

// The line at the bottom of the window: the chosen bezel's model, orientation, plain export size
// and background, and the export shortcut while there is something to export.
class StatusBarView : public QWidget {
    Q_OBJECT

public:
    explicit StatusBarView(AppModel &model, QWidget *parent = nullptr);

    // The texts shown, left to right (for the accessibility tree and tests).
    QStringList texts() const;

private:
    void refresh();

    AppModel &model_;
    QList<QLabel *> details_;
    QLabel *exportHint_;
};
