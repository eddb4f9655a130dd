// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QTimer>

// The dashed "add" slot under the model list. While a folder import runs it turns into a busy
// indicator with the import's progress and ignores clicks.
class AddBezelButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit AddBezelButton(QWidget *parent = nullptr);

    void setImporting(bool importing);
    void setProgress(qint64 done, qint64 total);
    // What the label says right now.
    QString label() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPlus(QPainter &painter, const QRectF &box, const QColor &color) const;
    void paintSpinner(QPainter &painter, const QRectF &box, const QColor &color) const;

    bool importing_ = false;
    qint64 done_ = 0;
    qint64 total_ = 0;
    int spinnerStep_ = 0;
    QTimer spinnerTimer_;
};
