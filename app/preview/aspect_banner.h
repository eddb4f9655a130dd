// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class QLabel;
class QPushButton;
class QToolButton;

// The warning over the preview when the screenshot's proportions do not match the chosen screen,
// with the best fitting model, cropping to fit, and closing the warning as ways out. It hides
// itself whenever it has nothing to say.
class AspectBanner : public QWidget {
    Q_OBJECT

public:
    explicit AspectBanner(AppModel &model, QWidget *parent = nullptr);

    // The message for the given ratios; ratios print with two decimals.
    static QString message(double screenshotAspect, const QString &modelName, double screenAspect);

Q_SIGNALS:
    // The banner appeared, disappeared or changed its content.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void applySuggestion();

    AppModel &model_;
    QLabel *text_;
    QPushButton *suggestion_;
    QPushButton *fill_;
    QToolButton *close_;
};
