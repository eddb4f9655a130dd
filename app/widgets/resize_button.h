// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>

// A small, quiet push button: the label on a half-transparent control colour inside a thin
// rounded border. Used for the fit and fill buttons over the preview.
class ResizeButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ResizeButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
