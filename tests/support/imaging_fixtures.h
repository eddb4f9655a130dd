// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// Helpers for the image tests: PNG header fields, JPEG orientation tags, external checkers.
namespace ImagingFixtures {

// The fields of a PNG file's IHDR chunk.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int interlace = 0;
};
std::optional<PngHeader> pngHeader(const QByteArray &png);
// Names of the chunks in file order ("IHDR", "sRGB", "IDAT", ...).
QStringList pngChunks(const QByteArray &png);
// The same PNG with other dimensions in its header (CRC fixed); the pixel data is not touched.
QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height);

// A PNG chunk: length, type, data and CRC; declaredLength, when given, stands in the length field
// instead of the data's size.
QByteArray pngChunk(const char *type, const QByteArray &data,
                    std::optional<quint32> declaredLength = std::nullopt);
// The PNG with chunk inserted just before its first chunk of type before ("IDAT", "IEND", ...).
QByteArray withPngChunk(const QByteArray &png, const QByteArray &chunk, const char *before = "IDAT");
// A zlib stream of data, as PNG chunks hold it.
QByteArray zlibCompressed(const QByteArray &data);

// A JPEG with an EXIF APP1 segment carrying the given orientation tag (1...8).
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);
// True when the JPEG is progressive (has a SOF2 frame).
bool isProgressiveJpeg(const QByteArray &jpeg);

// Runs a program; returns its standard output, or nothing (with a test failure) when it cannot
// be started or exits with a non-zero status.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments);
// ImageMagick's reading of a file as 8-bit straight RGBA, row by row.
std::optional<QByteArray> magickRgba(const QString &path);
// The image as 8-bit straight RGBA bytes, row by row.
QByteArray rgba(const QImage &image);

// Noise over smooth gradients, like a photo: hard on compressors, unlike flat colour.
QImage photoLike(QSize size, quint32 seed = 1, bool withAlpha = false);

QByteArray readAll(const QString &path);

} // namespace ImagingFixtures
