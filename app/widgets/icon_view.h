// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

// A box of fixed size showing an icon or a small picture, fitted and centred. It is drawn at the
// pixel density of the screen the window is on at the time it paints, so it stays sharp on a
// high-density screen and after moving to another one.
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(QSize box, QWidget *parent = nullptr);

    const QIcon &icon() const { return icon_; }
    void setIcon(const QIcon &icon);
    // What is drawn: the icon fitted into the box, in device pixels.
    QPixmap pixmap() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize box_;
    QIcon icon_;
};
