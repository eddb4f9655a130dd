// SPDX-License-Identifier: MIT
#include "window/window_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeys::WindowKeys(QWidget &window, const QList<QAction *> &commands)
    : QObject(&window), window_(window), commands_(commands) {
    // The focused control sees a key before any filter of its own ancestors could, so the filter
    // sits on the application and looks only at this window's widgets.
    qApp->installEventFilter(this);
}

bool WindowKeys::isCommand(const QKeySequence &keys) const {
    return std::any_of(commands_.begin(), commands_.end(), [&keys](const QAction *command) {
        return command->isEnabled() && command->shortcuts().contains(keys);
    });
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &window_)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride)
        // Consumed without being accepted: no control claims the key, so the shortcut runs.
        return isCommand(QKeySequence(key->keyCombination()));
    // Outside dialogs Qt's buttons answer Space only.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!enter || !plain || !button || !button->hasFocus() || !button->isEnabled())
        return false;
    button->animateClick();
    return true;
}
