// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class IconView;
class QLabel;

// What the preview pane shows while there is nothing to preview: a prompt to drop a screenshot,
// or to choose a bezel once a screenshot waits for one, inside a dashed frame.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    explicit EmptyState(AppModel &model, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    AppModel &model_;
    IconView *icon_;
    QLabel *title_;
    QLabel *hint_;
};
