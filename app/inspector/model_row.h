// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

#include <QAbstractButton>
#include <QImage>

class QAction;
class QLabel;

// One device model in the inspector's list: thumbnail and short name in a rounded card that
// shows whether the model is the selected one. Its context menu offers deleting the model.
class ModelRow : public QAbstractButton {
    Q_OBJECT

public:
    ModelRow(const BezelModelGroup &group, const QImage &thumbnail, QWidget *parent = nullptr);

    const BezelModelGroup &group() const { return group_; }
    bool hasThumbnail() const { return hasThumbnail_; }
    // The short name shown in the row.
    QString displayName() const;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

Q_SIGNALS:
    void deleteRequested(const BezelModelGroup &group);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    BezelModelGroup group_;
    bool hasThumbnail_;
    QLabel *name_;
    QAction *deleteAction_;
    bool selected_ = false;
};
