// SPDX-License-Identifier: MIT
#include "widgets/labelled_number_field.h"

#include "widgets/window_style.h"

#include <QHBoxLayout>
#include <QLabel>

// Builds the whole row once from look; label and field are children of this widget, which
// therefore owns them, and callers reach the field through field().
LabelledNumberField::LabelledNumberField(const QString &title, NumberField::Digits digits, const Look &look,
                                         QWidget *parent)
    : QWidget(parent), field_(new NumberField(title, digits, this)) {
    auto *label = new QLabel(title, this);
    if (look.captionLabel) {
        label->setFont(WindowStyle::caption(label->font()));
        WindowStyle::useSecondaryText(*label);
    }
    label->setFixedWidth(look.labelWidth);
    label->setBuddy(field_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look.spacing);
    layout->addWidget(label);
    // Tests whether a width was given, not its value, so 0 also counts as fixed. Otherwise stretch
    // 1 hands the field the leftover width.
    if (look.fieldWidth) {
        field_->setFixedWidth(*look.fieldWidth);
        layout->addWidget(field_);
    } else {
        layout->addWidget(field_, 1);
    }
}
