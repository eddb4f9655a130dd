// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_orientation.h"

#include <QList>
#include <QWidget>

class AppModel;
class QComboBox;
class QLabel;
class SegmentedControl;

// The selected model's choices: variant, orientation (with a note when a turned copy is in use)
// and frame colour. Each block shows only when there is something to choose.
class VariantOptions : public QWidget {
    Q_OBJECT

public:
    explicit VariantOptions(AppModel &model, QWidget *parent = nullptr);

    QWidget *variantBlock() const { return variantBlock_; }
    QWidget *orientationBlock() const { return orientationBlock_; }
    QWidget *colorBlock() const { return colorBlock_; }
    QComboBox *variantMenu() const { return variantMenu_; }
    SegmentedControl *orientationControl() const { return orientationControl_; }
    QLabel *turnedNote() const { return turnedNote_; }
    QComboBox *colorMenu() const { return colorMenu_; }

private:
    void refresh();

    AppModel &model_;
    QWidget *variantBlock_;
    QComboBox *variantMenu_;
    QWidget *orientationBlock_;
    SegmentedControl *orientationControl_;
    QList<BezelOrientation> orientations_;
    QLabel *turnedNote_;
    QWidget *colorBlock_;
    QComboBox *colorMenu_;
};
