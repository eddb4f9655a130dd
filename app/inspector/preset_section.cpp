// SPDX-License-Identifier: MIT
#include "inspector/preset_section.h"

#include "model/app_model.h"
#include "widgets/symbol_icon.h"
#include "widgets/window_style.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Folds the preset controls behind a heading button and connects them to the model. The recall
// menu is rebuilt each time it is about to open, with the delete submenu at its end; picking an
// entry applies or deletes that preset in the model directly, while saving is only signalled. The
// content widget, recall button, recall menu and delete submenu are each the parent of a later
// one, so their declaration order matters.
PresetSection::PresetSection(AppModel &model, QWidget *parent)
    : QWidget(parent), model_(model), disclosure_(new QToolButton(this)), content_(new QWidget(this)),
      recallButton_(new QPushButton(QStringLiteral("呼び出し"), content_)),
      recallMenu_(new QMenu(recallButton_)), removeMenu_(new QMenu(QStringLiteral("削除"), recallMenu_)),
      saveButton_(new QPushButton(QStringLiteral("現在の設定を保存…"), content_)) {
    disclosure_->setText(QStringLiteral("プリセット"));
    disclosure_->setAutoRaise(true);
    disclosure_->setFocusPolicy(Qt::StrongFocus);
    disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Flush with the other section headings rather than inset by the tool button's frame; the
    // border only shows with the focus.
    disclosure_->setStyleSheet(
        QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 4px; padding: 0px;"
                       " margin-left: -2px; }"
                       "QToolButton:focus { border-color: palette(highlight); }"));
    disclosure_->setIconSize(QSize(10, 10));
    disclosure_->setFont(WindowStyle::heading(disclosure_->font()));
    // Only the text colour of the button's palette is replaced; its other colours stay as they
    // were.
    QPalette dimmed = disclosure_->palette();
    dimmed.setColor(QPalette::ButtonText, WindowStyle::secondary(palette()));
    disclosure_->setPalette(dimmed);

    recallButton_->setMenu(recallMenu_);
    // Maximum keeps the button from growing past its size hint.
    recallButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    saveButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *items = new QVBoxLayout(content_);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    items->addWidget(recallButton_, 0, Qt::AlignLeft);
    items->addWidget(saveButton_, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(disclosure_, 0, Qt::AlignLeft);
    layout->addWidget(content_);

    // Only a click emits expanded, and only after the content is shown, because the inspector
    // reacts by scrolling to the opened section and needs its new height. The call that folds the
    // group at construction emits nothing.
    connect(disclosure_, &QToolButton::clicked, this, [this] {
        setExpanded(!isExpanded());
        if (isExpanded())
            Q_EMIT expanded();
    });
    // Filled on opening rather than on every change, so deleting from the menu never deletes the
    // action being triggered.
    connect(recallMenu_, &QMenu::aboutToShow, this, &PresetSection::fillRecallMenu);
    connect(saveButton_, &QPushButton::clicked, this, &PresetSection::savePresetRequested);
    setExpanded(false);
}

bool PresetSection::isExpanded() const {
    // isHidden reads the widget's own flag, so the answer is right even while the window itself is
    // not on screen; isVisible would be false then.
    return !content_->isHidden();
}

void PresetSection::setExpanded(bool expanded) {
    disclosure_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}

void PresetSection::fillRecallMenu() {
    // Clearing deletes the entries the menu owns. The submenu's entry belongs to removeMenu_, so
    // it survives and can be added again below.
    recallMenu_->clear();
    removeMenu_->clear();
    const QList<Preset> presets = model_.presets();
    if (presets.isEmpty()) {
        // With no presets a disabled placeholder is the only entry, and the delete submenu is left
        // out.
        recallMenu_->addAction(QStringLiteral("（なし）"))->setEnabled(false);
        return;
    }
    // Each handler captures its own copy of the preset, since the local list is gone by the time
    // an entry is triggered.
    for (const Preset &preset : presets)
        connect(recallMenu_->addAction(preset.name), &QAction::triggered, this,
                [this, preset] { model_.apply(preset); });
    recallMenu_->addSeparator();
    recallMenu_->addMenu(removeMenu_);
    for (const Preset &preset : presets) {
        QAction *action =
            removeMenu_->addAction(SymbolIcon::icon(Symbol::remove, QPalette::WindowText), preset.name);
        connect(action, &QAction::triggered, this, [this, preset] { model_.deletePreset(preset); });
    }
}
