// SPDX-License-Identifier: MIT
#include "jpeg_decoder.h"

#include "huge_pages.h"

#include <QColorSpace>
#include <QScopeGuard>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// The warning codes.
#include <jerror.h>

namespace JpegDecoder {

namespace {

struct Decoding {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf failed;
};

[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Decoding *>(info->client_data)->failed, 1);
}

// A warning (level -1) means libjpeg had to guess at data that is missing or corrupt; only the
// one about an unknown JFIF version number says nothing about the data.
void message(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code != JWRN_JFIF_MAJOR)
        fail(info);
}

void silent(j_common_ptr) {}

// libjpeg calls back into fail() on any error; the steps that may do so run inside these two
// frames, which hold nothing that needs destroying.
bool readHeader(Decoding &d, const uchar *data, size_t size) {
    if (setjmp(d.failed))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

bool readPixels(Decoding &d, uchar *bits, qsizetype bytesPerLine, uchar *cmykRow) {
    if (setjmp(d.failed))
        return false;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        uchar *line = bits + qsizetype(d.info.output_scanline) * bytesPerLine;
        JSAMPROW row = cmykRow ? cmykRow : line;
        jpeg_read_scanlines(&d.info, &row, 1);
        if (!cmykRow)
            continue;
        // Inverted CMYK as Adobe writes it, turned to RGB the way Qt's reader does.
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
            const uchar *cmyk = cmykRow + 4 * x;
            const int k = cmyk[3];
            pixels[x] = qRgb(k * cmyk[0] / 255, k * cmyk[1] / 255, k * cmyk[2] / 255);
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// The ICC profile carried in APP2 segments, joined as Qt's reader joins them: in file order,
// leaving out segments too short to hold a profile header.
QByteArray profileOf(const jpeg_decompress_struct &info) {
    QByteArray profile;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 2 && marker->data_length > 128 + 4 + 14 &&
            std::memcmp(marker->data, "ICC_PROFILE", 12) == 0)
            profile.append(reinterpret_cast<const char *>(marker->data) + 14, marker->data_length - 14);
    }
    return profile;
}

} // namespace

std::optional<QImage> decode(QByteArrayView jpeg) {
    Decoding decoding{};
    Decoding *d = &decoding;
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = fail;
    d->errors.emit_message = message;
    d->errors.output_message = silent;
    d->info.client_data = d;
    const auto destroy = qScopeGuard([d] { jpeg_destroy_decompress(&d->info); });
    if (!readHeader(*d, reinterpret_cast<const uchar *>(jpeg.data()), size_t(jpeg.size())))
        return std::nullopt;

    // The saved segments go with the decompression's image memory at its end.
    const QByteArray profile = profileOf(d->info);
    QImage::Format format = QImage::Format_RGB32;
    switch (d->info.out_color_space) {
    case JCS_GRAYSCALE:
        format = QImage::Format_Grayscale8;
        break;
    case JCS_RGB:
        // Straight into 32-bit pixels, the filler byte set to 255.
        d->info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        break;
    case JCS_CMYK:
        break;
    default:
        return std::nullopt;
    }
    QImage image = HugePages::image(QSize(int(d->info.image_width), int(d->info.image_height)), format);
    if (image.isNull())
        return std::nullopt;
    std::unique_ptr<uchar[]> cmykRow;
    if (d->info.out_color_space == JCS_CMYK) {
        cmykRow.reset(new (std::nothrow) uchar[size_t(d->info.image_width) * 4]);
        if (!cmykRow)
            return std::nullopt;
    }
    if (!readPixels(*d, image.bits(), image.bytesPerLine(), cmykRow.get()))
        return std::nullopt;

    if (d->info.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * d->info.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * d->info.Y_density / 2.54));
    } else if (d->info.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * d->info.X_density));
        image.setDotsPerMeterY(int(100. * d->info.Y_density));
    }
    // Qt's reader keeps even a profile it cannot use, invalid, with the picture.
    if (!profile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(profile));
    return image;
}

} // namespace JpegDecoder
