// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

// A text field that edits one number in the user's locale. An entry is committed with Return or
// by leaving the field; text that is not a number is dropped and the current value shown again.
class NumberField : public QLineEdit {
    Q_OBJECT

public:
    enum class Digits {
        // Whole numbers, or one fractional digit when the value has a fraction.
        atMostOne,
        // As many digits as the value needs to read back unchanged.
        shortest,
    };

    NumberField(const QString &title, Digits digits, QWidget *parent = nullptr);

    double value() const { return value_; }
    // Shows value unless the user is in the middle of typing a new one.
    void setValue(double value);
    // Hands a typed entry on (as Return or leaving the field does); nothing when none is typed.
    void commit();

Q_SIGNALS:
    // A committed entry that parses as a number; the owner stores it and calls setValue.
    void committed(double value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showValue();
    QString formatted(double value) const;

    Digits digits_;
    double value_ = 0;
};
