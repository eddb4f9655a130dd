// SPDX-License-Identifier: MIT
#pragma once

#include "rotation.h"

#include <QImage>
#include <optional>

// Turning images by whole quarter turns, as an exact pixel permutation.
namespace ImageRotation {

// The identity returns the same image; nothing when no drawing surface can be made.
std::optional<QImage> rotate(const QImage &image, Rotation rotation);

} // namespace ImageRotation
