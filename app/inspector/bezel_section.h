// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"
#include "device_category.h"

#include <QList>
#include <QWidget>

class AppModel;
class ModelList;
class QPushButton;
class SegmentedControl;
class VariantOptions;

// The device choice: category segments, the model list, the variant pickers and the button that
// opens the screen-area editor for the selected bezel.
class BezelSection : public QWidget {
    Q_OBJECT

public:
    explicit BezelSection(AppModel &model, QWidget *parent = nullptr);

    SegmentedControl *categoryPicker() const { return categoryPicker_; }
    QPushButton *editButton() const { return editButton_; }

Q_SIGNALS:
    void deleteModelRequested(const BezelModelGroup &group);

private:
    void showCategories();
    void showEditButton();

    AppModel &model_;
    SegmentedControl *categoryPicker_;
    QList<DeviceCategory> categories_;
    ModelList *modelList_;
    VariantOptions *variantOptions_;
    QPushButton *editButton_;
};
