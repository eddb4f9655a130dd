// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <optional>

// JPEG files decoded with libjpeg directly. libjpeg reports data that was cut short or is corrupt
// only as a warning, and goes on with the missing part filled in grey; Qt's reader throws the
// warning away. Here every warning about the data refuses the file, as a damaged PNG is refused.
// Otherwise the image is what Qt's reader gives: the same format, pixels, colour space and
// resolution, the orientation tag not applied.
namespace JpegDecoder {

// The picture, or nothing when libjpeg fails or warns about the data.
std::optional<QImage> decode(QByteArrayView jpeg);

} // namespace JpegDecoder
