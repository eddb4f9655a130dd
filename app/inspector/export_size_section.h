// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class QComboBox;
class QLabel;

// The size of the exported picture: the bezel's own size or an App Store Connect screenshot size,
// with a short account of how the bezel will be placed on that canvas.
class ExportSizeSection : public QWidget {
    Q_OBJECT

public:
    explicit ExportSizeSection(AppModel &model, QWidget *parent = nullptr);

    QComboBox *sizeMenu() const { return sizeMenu_; }
    QWidget *information() const { return information_; }
    QLabel *placementLine() const { return placement_; }
    QLabel *transparencyLine() const { return transparency_; }
    QLabel *orientationLine() const { return orientation_; }

private:
    void fillMenu();
    void refresh();

    AppModel &model_;
    QComboBox *sizeMenu_;
    QWidget *information_;
    QLabel *placement_;
    QLabel *transparency_;
    QLabel *orientation_;
};
