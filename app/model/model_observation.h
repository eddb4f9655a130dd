// SPDX-License-Identifier: MIT
#pragma once

#include "model/app_model.h"

#include <initializer_list>

// Runs slot on receiver whenever one of the model's change signals fires; a view lists the fields
// it reads and redraws from them.
template <typename Receiver, typename Slot>
void observe(AppModel &model, std::initializer_list<void (AppModel::*)()> changes, Receiver *receiver,
             Slot slot) {
    for (const auto change : changes)
        QObject::connect(&model, change, receiver, slot);
}
