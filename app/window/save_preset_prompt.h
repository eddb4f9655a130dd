// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the name under which the current bezel and background are saved as a preset.
class SavePresetPrompt : public QDialog {
    Q_OBJECT

public:
    explicit SavePresetPrompt(QWidget *parent = nullptr);

    // The name as typed.
    QString name() const;
    void setName(const QString &name);

private:
    QLineEdit *name_;
};
