// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class AppModel;
class QMenu;
class QPushButton;
class QToolButton;

// Named bezel-and-background settings, folded away until the user opens the group: apply or
// delete one from a menu, or save the current settings under a name.
class PresetSection : public QWidget {
    Q_OBJECT

public:
    explicit PresetSection(AppModel &model, QWidget *parent = nullptr);

    QToolButton *disclosure() const { return disclosure_; }
    bool isExpanded() const;
    QWidget *content() const { return content_; }
    // The recall menu, filled from the model's presets each time it opens.
    QMenu *recallMenu() const { return recallMenu_; }
    QMenu *removeMenu() const { return removeMenu_; }
    QPushButton *saveButton() const { return saveButton_; }

Q_SIGNALS:
    void savePresetRequested();
    // The user opened the group.
    void expanded();

private:
    void setExpanded(bool expanded);
    void fillRecallMenu();

    AppModel &model_;
    QToolButton *disclosure_;
    QWidget *content_;
    QPushButton *recallButton_;
    QMenu *recallMenu_;
    QMenu *removeMenu_;
    QPushButton *saveButton_;
};
