// SPDX-License-Identifier: MIT
#include "smooth_scaling.h"

namespace SmoothScaling {

// Counts the bits the layout itself uses, so 24-bit RGB888 is below the limit and gets converted
// too.
bool isFullColour(QImage::Format format) {
    return QImage::toPixelFormat(format).bitsPerPixel() >= 32;
}

QImage scaled(const QImage &image, QSize size) {
    // Premultiplied alpha keeps hidden colours of transparent pixels out of the averages.
    const QImage source =
        isFullColour(image.format())
            ? image
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace SmoothScaling
