// SPDX-License-Identifier: MIT
#include "decoded_image_cache.h"

#include "error.h"
#include "file_system.h"
#include "huge_pages.h"
#include "image_file.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <zlib.h>

namespace DecodedImageCache {

namespace {

using Identity = FileSystem::FileIdentity;

constexpr char magic[8] = {'S', 'h', 'o', 't', 'I', 'm', 'g', '2'}; // 2: pictures ready to draw
constexpr qsizetype pixelAlignment = 64;

// The fixed part of an entry; the path's UTF-8 bytes and the colour table follow it, the pixels
// start at pixelOffset. Written and read in this machine's byte order: an entry from another
// machine fails its checksum or its key.
struct Header {
    char magic[8];
    quint32 checksum; // CRC-32 of the header with this field zero, the path and the colour table
    quint32 pathBytes;
    Identity identity;
    qint32 width;
    qint32 height;
    qint32 format;
    qint32 colourSpace; // 0 none, 1 sRGB
    qint64 bytesPerLine;
    qint64 colourCount;
    qint64 pixelOffset;
    qint64 totalBytes;
};
static_assert(sizeof(Header) == 120 && std::has_unique_object_representations_v<Header>,
              "no padding: the checksum covers every byte");

// One entry per file: a file that changes replaces its own entry instead of adding one.
QString entryPath(const QString &folder, const QByteArray &path, const Identity &identity) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(path);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&identity.device), sizeof identity.device));
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&identity.inode), sizeof identity.inode));
    return folder + u'/' + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".image");
}

quint32 checksumOf(Header header, QByteArrayView path, QByteArrayView colours) {
    header.checksum = 0;
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(&header), sizeof header);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(path.data()), uInt(path.size()));
    if (!colours.isEmpty())
        crc = crc32(crc, reinterpret_cast<const Bytef *>(colours.data()), uInt(colours.size()));
    return quint32(crc);
}

// Only colour spaces that come back exactly: none, and sRGB (which every consumer treats alike).
std::optional<qint32> colourSpaceCode(const QColorSpace &space) {
    if (!space.isValid())
        return 0;
    if (space == QColorSpace(QColorSpace::SRgb))
        return 1;
    return std::nullopt;
}

qint64 minimalBytesPerLine(int width, QImage::Format format) {
    return (qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8;
}

bool plausible(const Header &header, qint64 fileSize) {
    if (header.format <= QImage::Format_Invalid || header.format >= QImage::NImageFormats ||
        header.width < 1 || header.height < 1 || header.colourCount < 0 || header.colourCount > 256 ||
        header.colourSpace < 0 || header.colourSpace > 1)
        return false;
    const auto format = QImage::Format(header.format);
    const qint64 headerEnd = qint64(sizeof(Header)) + header.pathBytes + header.colourCount * 4;
    return header.totalBytes == fileSize && header.pixelOffset >= headerEnd &&
           header.pixelOffset % pixelAlignment == 0 &&
           header.bytesPerLine >= minimalBytesPerLine(header.width, format) &&
           header.bytesPerLine <= ImageFile::maxDecodedBytes &&
           header.totalBytes - header.pixelOffset == header.bytesPerLine * header.height;
}

struct Mapping {
    void *address;
    size_t length;
};

void unmap(void *info) {
    auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

// The entry's image when it is whole and belongs to this very file; nothing otherwise.
std::optional<QImage> mapped(const QString &entry, const QByteArray &path, const Identity &identity) {
    // Without blocking: a pipe put where an entry belongs is passed over by the check below.
    const int descriptor = ::open(QFile::encodeName(entry).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status;
    void *address = MAP_FAILED;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size >= qint64(sizeof(Header)))
        address = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    ::close(descriptor);
    if (address == MAP_FAILED)
        return std::nullopt;
    // An entry read back from the disk then comes in whole huge pages, as a freshly written one
    // does, and every later mapping of it takes a fault per 2 MiB instead of one per 64 KiB.
    HugePages::advise(address, status.st_size);
    auto *mapping = new Mapping{address, size_t(status.st_size)};
    const auto *bytes = static_cast<const uchar *>(address);
    Header header;
    std::memcpy(&header, bytes, sizeof header);
    const QByteArrayView storedPath(
        reinterpret_cast<const char *>(bytes) + sizeof header,
        std::min<qint64>(header.pathBytes, status.st_size - qint64(sizeof header)));
    const bool matches = std::memcmp(header.magic, magic, sizeof magic) == 0 &&
                         plausible(header, status.st_size) && header.identity == identity &&
                         storedPath == path;
    const QByteArrayView colours(reinterpret_cast<const char *>(bytes) + sizeof header + header.pathBytes,
                                 matches ? header.colourCount * 4 : 0);
    if (!matches || checksumOf(header, storedPath, colours) != header.checksum) {
        unmap(mapping);
        return std::nullopt;
    }
    QImage image(bytes + header.pixelOffset, header.width, header.height, header.bytesPerLine,
                 QImage::Format(header.format), unmap, mapping);
    if (image.isNull()) {
        unmap(mapping);
        return std::nullopt;
    }
    if (header.colourCount > 0) {
        QList<QRgb> table(header.colourCount);
        std::memcpy(table.data(), colours.data(), size_t(colours.size()));
        image.setColorTable(table);
    }
    if (header.colourSpace == 1)
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    ::utimensat(AT_FDCWD, QFile::encodeName(entry).constData(), nullptr, 0); // used now
    return image;
}

// Removes the least recently used files until the folder holds at most limit bytes.
void trim(const QString &folder, qint64 limit) {
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &file : files)
        total += file.size();
    for (const QFileInfo &file : files) {
        if (total <= limit)
            break;
        if (QFile::remove(file.filePath()))
            total -= file.size();
    }
}

void store(const QString &folder, const QString &entry, const QByteArray &path, const Identity &identity,
           const QImage &image, qint64 limit) {
    const std::optional<qint32> colourSpace = colourSpaceCode(image.colorSpace());
    const QList<QRgb> colours = image.colorTable();
    if (!colourSpace || colours.size() > 256)
        return;
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.pathBytes = quint32(path.size());
    header.identity = identity;
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.colourSpace = *colourSpace;
    header.bytesPerLine = image.bytesPerLine();
    header.colourCount = colours.size();
    const qint64 headerEnd = qint64(sizeof header) + path.size() + colours.size() * 4;
    header.pixelOffset = (headerEnd + pixelAlignment - 1) / pixelAlignment * pixelAlignment;
    header.totalBytes = header.pixelOffset + header.bytesPerLine * header.height;
    if (header.totalBytes > limit)
        return;
    const QByteArrayView colourBytes(reinterpret_cast<const char *>(colours.constData()), colours.size() * 4);
    header.checksum = checksumOf(header, path, colourBytes);

    // The pixels are written from the picture itself: a copy of them in one buffer took fresh
    // memory, a 4 KiB page fault at a time, and up to a quarter of a cold export's time.
    QByteArray head(header.pixelOffset, '\0');
    std::memcpy(head.data(), &header, sizeof header);
    std::memcpy(head.data() + sizeof header, path.constData(), size_t(path.size()));
    if (!colourBytes.isEmpty())
        std::memcpy(head.data() + sizeof header + path.size(), colourBytes.data(),
                    size_t(colourBytes.size()));
    try {
        FileSystem::makeFolder(folder);
        FileSystem::ReplacingFile file(entry, false);
        file.append(head);
        file.append(QByteArrayView(reinterpret_cast<const char *>(image.constBits()),
                                   header.bytesPerLine * header.height));
        file.commit();
        trim(folder, limit);
    } catch (const Error &) {
        // An unwritable cache only means decoding again next time.
    }
}

} // namespace

QString defaultFolder() {
    return FileSystem::cacheFolder() + QStringLiteral("/decoded");
}

QImage readyToDraw(QImage decoded) {
    if (decoded.format() != QImage::Format_ARGB32 || !colourSpaceCode(decoded.colorSpace()))
        return decoded;
    // In place, a few rows at a time through Qt's own conversion: Qt converts in place only the
    // pictures it allocated itself, and would take a second picture's memory for the others.
    constexpr int rowsAtATime = 32;
    uchar *const bits = decoded.bits();
    const qsizetype line = decoded.bytesPerLine();
    const size_t rowBytes = size_t(decoded.width()) * 4;
    for (int y = 0; y < decoded.height(); y += rowsAtATime) {
        const int rows = std::min(rowsAtATime, decoded.height() - y);
        const QImage part = QImage(bits + y * line, decoded.width(), rows, line, QImage::Format_ARGB32)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int r = 0; r < rows; ++r)
            std::memcpy(bits + (y + r) * line, part.constScanLine(r), rowBytes);
    }
    decoded.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

QImage load(const QString &path, const QString &folder, qint64 limit) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const QByteArray absolute = QFile::encodeName(absolutePath);
    const std::optional<Identity> before = FileSystem::identityOf(absolutePath);
    if (!before)
        return readyToDraw(ImageFile::load(path));
    const QString entry = entryPath(folder, absolute, *before);
    if (std::optional<QImage> image = mapped(entry, absolute, *before))
        return *image;
    const QImage image = readyToDraw(ImageFile::load(path));
    // A file that changed while it was decoded is not kept under either state.
    if (FileSystem::identityOf(absolutePath) == before)
        store(folder, entry, absolute, *before, image, limit);
    return image;
}

} // namespace DecodedImageCache
