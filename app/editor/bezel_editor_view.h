// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QDialog>
#include <QImage>
#include <optional>

// Declares a dialog that keeps its working state in one Bezel value and shows it through number
// fields, a name field and a preview. The build methods create the fields, the connect methods tie
// each one to a number in the draft, and showDraft() carries the draft back to the screen. The
// accessors hand out the child widgets, which stay owned by the dialog through Qt's parent chain.
class AppModel;
class ApertureOverlay;
class LabelledNumberField;
class NumberField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which a bezel's detected screen area is checked and corrected. Edits a private
// copy; only "保存" hands it to the model.
class BezelEditorView : public QDialog {
    Q_OBJECT

public:
    BezelEditorView(AppModel &model, const Bezel &bezel, QWidget *parent = nullptr);

    // Reflects edits as soon as they are committed, whether or not the sheet is saved afterwards.
    const Bezel &draft() const { return draft_; }
    // The bezel image, once the sheet has been shown; none when it cannot be decoded.
    const std::optional<QImage> &loaded() const { return loaded_; }

    QLineEdit *nameField() const { return nameField_; }
    NumberField *xField() const { return x_; }
    NumberField *yField() const { return y_; }
    NumberField *cornerRadiusField() const { return cornerRadius_; }
    NumberField *widthField() const { return width_; }
    NumberField *heightField() const { return height_; }
    QLabel *imageSizeLabel() const { return imageSize_; }
    QCheckBox *perCornerToggle() const { return perCorner_; }
    QWidget *cornerGrid() const { return cornerGrid_; }
    NumberField *topLeftField() const { return topLeft_; }
    NumberField *topRightField() const { return topRight_; }
    NumberField *bottomLeftField() const { return bottomLeft_; }
    NumberField *bottomRightField() const { return bottomRight_; }
    ApertureOverlay *overlay() const { return overlay_; }
    QPushButton *closeButton() const { return closeButton_; }
    QPushButton *saveButton() const { return saveButton_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildApertureGrid();
    QWidget *buildCornerGrid();
    // The member pointer names the aperture value to write, so one function serves X, Y, width,
    // height and the single radius.
    void connectAperture(NumberField *field, double Aperture::*member);
    void connectCorner(NumberField *field, double CornerRadii::*corner);
    void setPerCorner(bool on);
    void save();
    void showDraft();

    // Held by reference, so the model must outlive the sheet.
    AppModel &model_;
    Bezel draft_;
    std::optional<QImage> loaded_;
    // Keeps showEvent() from loading the image again.
    bool wasShown_ = false;

    ApertureOverlay *overlay_ = nullptr;
    QLineEdit *nameField_ = nullptr;
    NumberField *x_ = nullptr;
    NumberField *y_ = nullptr;
    NumberField *cornerRadius_ = nullptr;
    // The cell around cornerRadius_, kept so that label and field can be hidden as one.
    LabelledNumberField *cornerRadiusCell_ = nullptr;
    NumberField *width_ = nullptr;
    NumberField *height_ = nullptr;
    QLabel *imageSize_ = nullptr;
    QCheckBox *perCorner_ = nullptr;
    QWidget *cornerGrid_ = nullptr;
    NumberField *topLeft_ = nullptr;
    NumberField *topRight_ = nullptr;
    NumberField *bottomLeft_ = nullptr;
    NumberField *bottomRight_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
};
