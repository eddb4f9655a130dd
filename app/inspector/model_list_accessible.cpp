// SPDX-License-Identifier: MIT
#include "inspector/model_list_accessible.h"

#include "inspector/model_row.h"

#include <QAccessibleWidget>

namespace {

// Describes the model list and its rows to assistive technology. Once install has registered
// describe, Qt calls it with a class name and an object; a row gets a RowAccessible, the list gets
// a plain interface with the list role, and for anything else null leaves the answer to Qt.
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(ModelRow *row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Going through click emits the same clicked signal as the mouse, so the model is chosen
        // along one path.
        if (row()->isEnabled())
            row()->click();
    }

private:
    ModelRow *row() const { return static_cast<ModelRow *>(widget()); }
};

QAccessibleInterface *describe(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    // The match is on the class name as text, so renaming either widget class means changing it
    // here too.
    if (className == QLatin1String("ModelRow"))
        return new RowAccessible(static_cast<ModelRow *>(object));
    if (className == QLatin1String("ModelList"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::List);
    return nullptr;
}

} // namespace

namespace ModelListAccessible {

void install() {
    // Qt keeps a list of factories and would ask a second copy of this one in vain.
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ModelListAccessible
