// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "rotation.h"

// A registered bezel and the orientation in which it is used.
struct BezelSelection {
    Bezel registered;
    BezelOrientation orientation;

    bool isRotated() const;
    // The record to draw: registered turned to orientation.
    Bezel resolved() const;
    // Quarter turns for the bezel image.
    Rotation rotation() const;

    friend bool operator==(const BezelSelection &, const BezelSelection &) = default;
};
