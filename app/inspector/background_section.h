// SPDX-License-Identifier: MIT
#pragma once

#include "model/background_kind.h"

#include <QColor>
#include <QList>
#include <QWidget>

class AppModel;
class ColorWell;
class QAbstractButton;
class QLabel;
class QSlider;
class SegmentedControl;

// The background behind the bezel: transparent, a solid colour (swatches or any colour) or a
// two-colour gradient at an angle.
class BackgroundSection : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundSection(AppModel &model, QWidget *parent = nullptr);

    // The solid colours offered as one-click swatches.
    static const QList<QColor> &swatches();

    SegmentedControl *kindPicker() const { return kindPicker_; }
    QWidget *solidRow() const { return solidRow_; }
    QList<QAbstractButton *> swatchButtons() const { return swatchButtons_; }
    ColorWell *solidWell() const { return solidWell_; }
    QWidget *gradientRows() const { return gradientRows_; }
    ColorWell *startWell() const { return startWell_; }
    ColorWell *endWell() const { return endWell_; }
    QSlider *angleSlider() const { return angleSlider_; }
    QLabel *angleLabel() const { return angleLabel_; }
    QLabel *transparentNote() const { return transparentNote_; }

    // "{n}°" with the fraction cut off towards zero.
    static QString angleText(double degrees);

private:
    void buildSolidRow();
    void buildGradientRows();
    void showKind();
    void showColors();
    void showAngle();

    AppModel &model_;
    SegmentedControl *kindPicker_;
    QList<BackgroundKind> kinds_;
    QWidget *solidRow_ = nullptr;
    QList<QAbstractButton *> swatchButtons_;
    ColorWell *solidWell_ = nullptr;
    QWidget *gradientRows_ = nullptr;
    ColorWell *startWell_ = nullptr;
    ColorWell *endWell_ = nullptr;
    QSlider *angleSlider_ = nullptr;
    QLabel *angleLabel_ = nullptr;
    QLabel *transparentNote_ = nullptr;
};
