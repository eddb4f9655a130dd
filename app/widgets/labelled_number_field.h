// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/number_field.h"

#include <QWidget>
#include <optional>

// A number field after its label, the label in a fixed-width box so that the fields of a grid
// line up. The label is the field's buddy and carries the field's title.
class LabelledNumberField : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int labelWidth = 0;
        int spacing = 0;
        // Caption size and secondary style, like the inspector's other captions.
        bool captionLabel = false;
        // Without a fixed width the field takes the rest of the row.
        std::optional<int> fieldWidth;
    };

    LabelledNumberField(const QString &title, NumberField::Digits digits, const Look &look,
                        QWidget *parent = nullptr);

    NumberField *field() const { return field_; }

private:
    NumberField *field_;
};
