// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

// Area-averaged resizing that keeps an image's colours, whatever its pixel layout.
namespace SmoothScaling {

// Qt's own smooth scaling keeps a palette or one-bit image in its layout and dithers the averaged
// colours back onto a palette, so anything below 32 bits a pixel is scaled in full colour.
QImage scaled(const QImage &image, QSize size);

// Layouts of 32 bits a pixel or more, which scaled() passes to Qt as they are.
bool isFullColour(QImage::Format format);

} // namespace SmoothScaling
