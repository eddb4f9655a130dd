// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class NumberField;

// Size and position of the screenshot in bezel pixels, typed as numbers. Shown only while a
// screenshot sits in a bezel.
class TransformSection : public QWidget {
    Q_OBJECT

public:
    explicit TransformSection(AppModel &model, QWidget *parent = nullptr);

    NumberField *widthField() const { return width_; }
    NumberField *heightField() const { return height_; }
    NumberField *xField() const { return x_; }
    NumberField *yField() const { return y_; }

private:
    void refresh();

    AppModel &model_;
    NumberField *width_ = nullptr;
    NumberField *height_ = nullptr;
    NumberField *x_ = nullptr;
    NumberField *y_ = nullptr;
};
