// SPDX-License-Identifier: MIT
#include "window/save_preset_prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a small dialog around one line edit and leaves the saving to its caller. Both buttons
// just close it, as accepted or rejected, and name() then returns the field's text. Nothing checks
// that text here, so an empty name is accepted too. setName fills the field before the dialog is
// opened.
SavePresetPrompt::SavePresetPrompt(QWidget *parent) : QDialog(parent), name_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("プリセットを保存"));
    // A window-modal prompt often opens without a title bar, so the title also heads the content,
    // as it does in the window's alerts.
    auto *title = new QLabel(windowTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *message = new QLabel(QStringLiteral("現在のベゼル・背景を保存します（同名は上書き）"), this);
    message->setWordWrap(true);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("名前"), name_);
    name_->setAccessibleName(QStringLiteral("名前"));
    name_->setMinimumWidth(300);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QPushButton *save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    // Buttons in a dialog are auto-default and would answer Return when focused. Turning that off
    // leaves save as the button Return presses.
    cancel->setAutoDefault(false);
    save->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString SavePresetPrompt::name() const {
    return name_->text();
}

void SavePresetPrompt::setName(const QString &name) {
    name_->setText(name);
}
