// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// A row of joined, mutually exclusive toggle buttons: the desktop's segmented control. It is one
// Tab stop; the arrow keys (and Home, End) choose the neighbouring segment, as in a radio group.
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
    // The segment the focus ring is on: the checked one, else the first.
    int focusedIndex() const;
    QList<QAbstractButton *> buttons() const;

Q_SIGNALS:
    // The user picked the segment at index.
    void segmentChosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Picks the segment at index as a click would; nothing outside the row or on the checked one.
    void choose(int index);
    // Tells assistive technology which segment the focus rests on.
    void announceFocusedSegment();

    QHBoxLayout *layout_;
    QButtonGroup *group_;
};
