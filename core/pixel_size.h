// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// A width and height in whole pixels.
struct PixelSize {
    qint64 width = 0;
    qint64 height = 0;

    friend bool operator==(const PixelSize &, const PixelSize &) = default;
};
