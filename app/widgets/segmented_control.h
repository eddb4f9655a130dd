// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// A row of joined, mutually exclusive toggle buttons: the desktop's segmented control.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(const QString &accessibleName, QWidget *parent = nullptr);

    // Replaces the segments (kept as they are when the labels are unchanged).
    void setSegments(const QStringList &labels);
    QStringList segments() const;
    // Selects without emitting segmentChosen; -1 selects none.
    void setCurrentIndex(int index);
    int currentIndex() const;
    QList<QAbstractButton *> buttons() const;

Q_SIGNALS:
    // The user picked the segment at index.
    void segmentChosen(int index);

private:
    QHBoxLayout *layout_;
    QButtonGroup *group_;
};
