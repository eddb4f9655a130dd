// SPDX-License-Identifier: MIT
#include "widgets/number_field.h"

#include <QEvent>
#include <QLocale>
#include <cmath>

NumberField::NumberField(const QString &title, Digits digits, QWidget *parent)
    : QLineEdit(parent), digits_(digits) {
    setAccessibleName(title);
    setToolTip(title);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &NumberField::commit);
    showValue();
}

void NumberField::setValue(double value) {
    value_ = value;
    if (!isModified())
        showValue();
}

void NumberField::changeEvent(QEvent *event) {
    // The user's locale can change while the window is open.
    if (event->type() == QEvent::LocaleChange)
        showValue();
    QLineEdit::changeEvent(event);
}

void NumberField::commit() {
    // The shown text may be rounded; handing it back unedited would move the value.
    if (!isModified())
        return;
    bool ok = false;
    const double entered = QLocale::system().toDouble(text().trimmed(), &ok);
    // Mark the entry as handled first so the owner's setValue redraws the field.
    setModified(false);
    if (ok && std::isfinite(entered))
        Q_EMIT committed(entered);
    showValue();
}

void NumberField::showValue() {
    setText(formatted(value_));
}

QString NumberField::formatted(double value) const {
    const QLocale locale = QLocale::system();
    if (digits_ == Digits::shortest)
        return locale.toString(value, 'f', QLocale::FloatingPointShortest);
    double tenths = std::round(value * 10) / 10;
    if (tenths == 0)
        tenths = 0; // no "-0"
    return locale.toString(tenths, 'f', tenths == std::trunc(tenths) ? 0 : 1);
}
