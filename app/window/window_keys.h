// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The keys a window answers wherever its focus is: its commands win over a focused control's own
// binding of the same key (on X11 a line edit takes Ctrl+E for end of line), and Return presses
// the focused button as Space does.
class WindowKeys : public QObject {
public:
    // commands are the window's actions whose shortcuts must always reach them while enabled.
    WindowKeys(QWidget &window, const QList<QAction *> &commands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCommand(const QKeySequence &keys) const;

    QWidget &window_;
    QList<QAction *> commands_;
};
