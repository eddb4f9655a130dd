// SPDX-License-Identifier: MIT
#include "sidecar_cache.h"

#include "error.h"
#include "file_system.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <fcntl.h>
#include <future>
#include <libdeflate.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace SidecarCache {

namespace {

constexpr quint32 magic = 0x53485343; // "SHSC"
constexpr quint32 version = 2;
constexpr qsizetype headerBytes = 12; // magic, version, checksum of the rest

using Identity = FileSystem::FileIdentity;

struct Kept {
    Identity identity;
    Bezel bezel;
};

// The file is a flat run of little-endian numbers and UTF-16 texts (a length, then the units),
// read back in place: a listing reads hundreds of records from it, which a general serialiser
// made the costliest step of listing an unchanged library.
class Writer {
public:
    QByteArray bytes;

    template <typename T> void number(T value) {
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(sizeof value));
        qToLittleEndian(value, bytes.data() + at);
    }
    void real(double value) { number(std::bit_cast<quint64>(value)); }
    void text(const QString &value) {
        number(quint32(value.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + value.size() * 2);
        qToLittleEndian<char16_t>(value.utf16(), value.size(), bytes.data() + at);
    }
    void optionalText(const std::optional<QString> &value) {
        number(quint8(value ? 1 : 0));
        if (value)
            text(*value);
    }
};

// Reads what Writer wrote; once anything is out of bounds or out of range, every later read gives
// zeros and ok() is false.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    template <typename T> T number() {
        if (!take(sizeof(T)))
            return T{};
        return qFromLittleEndian<T>(bytes_.data() + at_ - qsizetype(sizeof(T)));
    }
    double real() { return std::bit_cast<double>(number<quint64>()); }
    QString text() {
        const quint32 units = number<quint32>();
        if (!take(qsizetype(units) * 2))
            return {};
        QString value(qsizetype(units), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes_.data() + at_ - qsizetype(units) * 2, units, value.data());
        return value;
    }
    std::optional<QString> optionalText() {
        const quint8 present = number<quint8>();
        if (present > 1)
            ok_ = false;
        if (present != 1)
            return std::nullopt;
        return text();
    }
    void refuse() { ok_ = false; }

private:
    bool take(qsizetype count) {
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return false;
        }
        at_ += count;
        return true;
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

void write(Writer &out, const Identity &id, const Bezel &bezel) {
    for (const qint64 value :
         {id.size, id.modifiedSeconds, id.modifiedNanoseconds, id.changedSeconds, id.changedNanoseconds})
        out.number(value);
    out.number(id.inode);
    out.number(id.device);
    const Aperture &a = bezel.aperture;
    out.text(bezel.name);
    out.text(bezel.bezelFile);
    out.number(bezel.imageWidth);
    out.number(bezel.imageHeight);
    for (const double value : {a.x, a.y, a.width, a.height, a.cornerRadius})
        out.real(value);
    out.number(quint8(a.cornerRadii ? 1 : 0));
    if (a.cornerRadii)
        for (const double value : {a.cornerRadii->topLeft, a.cornerRadii->topRight,
                                   a.cornerRadii->bottomRight, a.cornerRadii->bottomLeft})
            out.real(value);
    out.optionalText(bezel.model);
    out.number(qint8(bezel.orientation ? int(*bezel.orientation) : -1));
    out.optionalText(bezel.color);
    out.optionalText(bezel.variant);
}

Kept read(Reader &in) {
    Kept kept;
    Identity &id = kept.identity;
    id.size = in.number<qint64>();
    id.modifiedSeconds = in.number<qint64>();
    id.modifiedNanoseconds = in.number<qint64>();
    id.changedSeconds = in.number<qint64>();
    id.changedNanoseconds = in.number<qint64>();
    id.inode = in.number<quint64>();
    id.device = in.number<quint64>();
    Bezel &bezel = kept.bezel;
    Aperture &a = bezel.aperture;
    bezel.name = in.text();
    bezel.bezelFile = in.text();
    bezel.imageWidth = in.number<qint64>();
    bezel.imageHeight = in.number<qint64>();
    a.x = in.real();
    a.y = in.real();
    a.width = in.real();
    a.height = in.real();
    a.cornerRadius = in.real();
    const quint8 radii = in.number<quint8>();
    if (radii == 1) {
        CornerRadii corners;
        corners.topLeft = in.real();
        corners.topRight = in.real();
        corners.bottomRight = in.real();
        corners.bottomLeft = in.real();
        a.cornerRadii = corners;
    } else if (radii != 0) {
        in.refuse();
    }
    bezel.model = in.optionalText();
    const qint8 orientation = in.number<qint8>();
    if (orientation == BezelOrientation::portrait || orientation == BezelOrientation::landscape)
        bezel.orientation = BezelOrientation(BezelOrientation::Value(orientation));
    else if (orientation != -1)
        in.refuse();
    bezel.color = in.optionalText();
    bezel.variant = in.optionalText();
    return kept;
}

QString cachePath(const QString &cacheFolder, const QString &folder) {
    return cacheFolder + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".records");
}

// zlib's CRC-32, from libdeflate's vectorised one: a 500-sidecar file is 150 KB.
quint32 checksum(QByteArrayView payload) {
    return libdeflate_crc32(0, payload.data(), size_t(payload.size()));
}

// The kept records of folder by sidecar name; empty when the file is missing, damaged or another
// folder's.
QHash<QString, Kept> load(const QString &path, const QString &folder) {
    QByteArray bytes;
    try {
        // Regular files only: a pipe put in its place would stall every listing.
        bytes = FileSystem::readFile(path);
    } catch (const FileError &) {
        return {};
    }
    Reader header(QByteArrayView(bytes).first(std::min(bytes.size(), headerBytes)));
    const quint32 fileMagic = header.number<quint32>(), fileVersion = header.number<quint32>(),
                  sum = header.number<quint32>();
    if (!header.ok() || fileMagic != magic || fileVersion != version ||
        sum != checksum(QByteArrayView(bytes).sliced(headerBytes)))
        return {};
    Reader in(QByteArrayView(bytes).sliced(headerBytes));
    if (in.text() != folder)
        return {};
    const quint32 count = in.number<quint32>();
    QHash<QString, Kept> kept;
    kept.reserve(qsizetype(std::min<quint32>(count, 100000)));
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        QString name = in.text();
        kept.emplace(std::move(name), read(in));
    }
    if (!in.ok() || !in.atEnd())
        return {};
    return kept;
}

// What a listing keeps: a sidecar's place in it and the identity its record was read at.
using Keep = std::vector<std::pair<qsizetype, Identity>>;

void save(const QString &path, const QString &cacheFolder, const QString &folder, const QStringList &sidecars,
          const QList<std::optional<Bezel>> &records, const Keep &keep) {
    Writer payload;
    payload.text(folder);
    payload.number(quint32(keep.size()));
    for (const auto &[at, identity] : keep) {
        payload.text(sidecars.at(at));
        write(payload, identity, *records.at(at));
    }
    Writer header;
    header.number(magic);
    header.number(version);
    header.number(checksum(payload.bytes));
    try {
        FileSystem::makeFolder(cacheFolder);
        FileSystem::writeAtomicallyUnsynced(path, header.bytes + payload.bytes);
    } catch (const Error &) {
        // An unwritable cache only means reading every sidecar next time.
    }
}

bool settled(const Identity &identity, std::chrono::nanoseconds settle) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto changed =
        std::chrono::seconds(identity.changedSeconds) + std::chrono::nanoseconds(identity.changedNanoseconds);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) - changed > settle;
}

} // namespace

QString defaultFolder() {
    return FileSystem::cacheFolder() + QStringLiteral("/sidecars");
}

QList<std::optional<Bezel>> records(const QString &folder, const QStringList &sidecars,
                                    const std::function<std::optional<Bezel>(const QString &path)> &read,
                                    const QString &cacheFolder, std::chrono::nanoseconds settle) {
    const QString path = cachePath(cacheFolder, folder);
    QHash<QString, Kept> kept = load(path, folder);
    const qsizetype keptCount = kept.size();
    QList<std::optional<Bezel>> result;
    result.reserve(sidecars.size());
    Keep keep;
    keep.reserve(size_t(sidecars.size()));
    bool changed = false;
    const int directory = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype at = 0; at < sidecars.size(); ++at) {
        const QString &name = sidecars.at(at);
        const std::optional<Identity> identity =
            directory < 0 ? std::nullopt : FileSystem::identityOf(directory, name);
        // Taken out rather than copied: a listing hands hundreds of records on.
        std::optional<Kept> found;
        if (const auto it = kept.find(name); it != kept.end()) {
            found = std::move(*it);
            kept.erase(it);
        }
        if (identity && found && found->identity == *identity) {
            result.append(std::move(found->bezel));
            keep.emplace_back(at, *identity);
            continue;
        }
        std::optional<Bezel> bezel = read(folder + u'/' + name);
        // Read after its identity was taken: should it change meanwhile, the next listing sees a
        // new identity and reads it again.
        if (bezel && identity && settled(*identity, settle)) {
            keep.emplace_back(at, *identity);
            changed = true;
        }
        result.append(std::move(bezel));
    }
    if (directory >= 0)
        ::close(directory);
    if (changed || qsizetype(keep.size()) != keptCount)
        save(path, cacheFolder, folder, sidecars, result, keep);
    return result;
}

} // namespace SidecarCache
