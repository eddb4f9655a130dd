// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QColorDialog>
#include <QPointer>

// A button showing a colour (over a checkerboard, so opacity is visible) that opens the colour
// chooser with an opacity channel. Choices are reported live; cancelling restores the colour
// the chooser opened with.
class ColorWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColorWell(const QString &title, QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    // The open chooser, if any.
    QColorDialog *dialog() const { return dialog_; }

    QSize sizeHint() const override { return {44, 24}; }

Q_SIGNALS:
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openChooser();

    QString title_;
    QColor color_;
    QPointer<QColorDialog> dialog_;
};
