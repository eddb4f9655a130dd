// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// Decoded bezel images kept ready to map in the user's cache folder, so that an export, a model
// switch or a batch of exports does not inflate the same PNG again. An entry belongs to one file as
// it is now (path, device, inode, size, modification and change times) and is used only when it
// reads back whole and matches; anything else is decoded afresh. Losing the cache, or any fault in
// it, costs only the decoding, never a different picture.
namespace DecodedImageCache {

// Entries beyond this many bytes in all are removed, the least recently used first.
inline constexpr qint64 maxBytes = qint64(512) * 1024 * 1024;

// $XDG_CACHE_HOME/shotmount/decoded (usually ~/.cache/shotmount/decoded).
QString defaultFolder();

// The picture ready to draw: straight alpha premultiplied, once, where the painter would do it at
// every drawing (and a scaled drawing of a straight picture takes Qt's slow general path), with
// the same pixels drawn. A picture in another colour space than sRGB stays as it is, to be
// converted from its straight colours.
QImage readyToDraw(QImage decoded);

// readyToDraw() of the image ImageFile::load(path) gives, mapped from a matching entry in folder
// when there is one; otherwise decoded and kept there for next time, within limit bytes of
// entries. Throws what ImageFile::load throws.
QImage load(const QString &path, const QString &folder = defaultFolder(), qint64 limit = maxBytes);

} // namespace DecodedImageCache
