// SPDX-License-Identifier: MIT
#include "bezel_selection.h"

// Answers each question by comparing or turning the registered bezel towards the wanted
// orientation; no result is kept between calls.
bool BezelSelection::isRotated() const {
    return registered.effectiveOrientation() != orientation;
}

Bezel BezelSelection::resolved() const {
    return registered.turned(orientation);
}

Rotation BezelSelection::rotation() const {
    return Rotation(registered.quarterTurns(orientation));
}
