// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

#include <QList>
#include <QWidget>

class AddBezelButton;
class AppModel;
class ModelRow;
class QVBoxLayout;

// The models of the browsed category followed by the add button. Bezel files and folders dropped
// here are imported; an accent border shows while an acceptable drag hovers.
class ModelList : public QWidget {
    Q_OBJECT

public:
    explicit ModelList(AppModel &model, QWidget *parent = nullptr);

    QList<ModelRow *> rows() const { return rows_; }
    AddBezelButton *addButton() const { return addButton_; }
    bool isTargeted() const { return targeted_; }

Q_SIGNALS:
    void deleteModelRequested(const BezelModelGroup &group);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuildRows();
    void placeRowsInTabOrder();
    void showSelection();
    void showImporting();
    void setTargeted(bool targeted);

    AppModel &model_;
    QVBoxLayout *layout_;
    QList<ModelRow *> rows_;
    AddBezelButton *addButton_;
    bool targeted_ = false;
};
