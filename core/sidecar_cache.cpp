// SPDX-License-Identifier: MIT
#include "sidecar_cache.h"

#include "error.h"
#include "file_system.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <fcntl.h>
#include <libdeflate.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace SidecarCache {

namespace {

constexpr quint32 magic = 0x53485343; // "SHSC"
constexpr quint32 version = 3;
constexpr qsizetype headerBytes = 12; // magic, version, checksum of the rest

using Identity = FileSystem::FileIdentity;

// A sidecar's record as read, at the identity the sidecar had then, and whether the folder listed
// the image the record names.
struct Kept {
    QString name;
    Identity identity;
    Bezel bezel;
    bool imageListed = false;
};

// What a listing of the folder kept: the folder's identity only while every sidecar's record is
// kept and nothing in the folder is a link, so that the folder unchanged means the listing is too.
struct Listing {
    std::optional<Identity> folder;
    std::vector<Kept> records;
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
    void flag(bool value) { number(quint8(value ? 1 : 0)); }
    void optionalText(const std::optional<QString> &value) {
        flag(value.has_value());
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
    // A flag written as 0 or 1; anything else is a damaged file.
    bool flag() {
        const quint8 value = number<quint8>();
        if (value > 1)
            ok_ = false;
        return value == 1;
    }
    std::optional<QString> optionalText() {
        if (!flag())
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

void write(Writer &out, const Identity &id) {
    for (const qint64 value :
         {id.size, id.modifiedSeconds, id.modifiedNanoseconds, id.changedSeconds, id.changedNanoseconds})
        out.number(value);
    out.number(id.inode);
    out.number(id.device);
}

void write(Writer &out, const Kept &kept) {
    out.text(kept.name);
    write(out, kept.identity);
    const Bezel &bezel = kept.bezel;
    const Aperture &a = bezel.aperture;
    out.text(bezel.name);
    out.text(bezel.bezelFile);
    out.number(bezel.imageWidth);
    out.number(bezel.imageHeight);
    for (const double value : {a.x, a.y, a.width, a.height, a.cornerRadius})
        out.real(value);
    out.flag(a.cornerRadii.has_value());
    if (a.cornerRadii)
        for (const double value : {a.cornerRadii->topLeft, a.cornerRadii->topRight,
                                   a.cornerRadii->bottomRight, a.cornerRadii->bottomLeft})
            out.real(value);
    out.optionalText(bezel.model);
    out.number(qint8(bezel.orientation ? int(*bezel.orientation) : -1));
    out.optionalText(bezel.color);
    out.optionalText(bezel.variant);
    out.flag(kept.imageListed);
}

Identity readIdentity(Reader &in) {
    Identity id;
    id.size = in.number<qint64>();
    id.modifiedSeconds = in.number<qint64>();
    id.modifiedNanoseconds = in.number<qint64>();
    id.changedSeconds = in.number<qint64>();
    id.changedNanoseconds = in.number<qint64>();
    id.inode = in.number<quint64>();
    id.device = in.number<quint64>();
    return id;
}

Kept read(Reader &in) {
    Kept kept;
    kept.name = in.text();
    kept.identity = readIdentity(in);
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
    if (in.flag()) {
        CornerRadii corners;
        corners.topLeft = in.real();
        corners.topRight = in.real();
        corners.bottomRight = in.real();
        corners.bottomLeft = in.real();
        a.cornerRadii = corners;
    }
    bezel.model = in.optionalText();
    const qint8 orientation = in.number<qint8>();
    if (orientation == BezelOrientation::portrait || orientation == BezelOrientation::landscape)
        bezel.orientation = BezelOrientation(BezelOrientation::Value(orientation));
    else if (orientation != -1)
        in.refuse();
    bezel.color = in.optionalText();
    bezel.variant = in.optionalText();
    kept.imageListed = in.flag();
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

// What the last listing of folder kept; nothing when the file is missing, damaged or another
// folder's.
Listing load(const QString &path, const QString &folder) {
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
    Listing listing;
    if (in.flag())
        listing.folder = readIdentity(in);
    const quint32 count = in.number<quint32>();
    listing.records.reserve(std::min<quint32>(count, 100000));
    for (quint32 i = 0; i < count && in.ok(); ++i)
        listing.records.push_back(read(in));
    if (!in.ok() || !in.atEnd())
        return {};
    return listing;
}

void save(const QString &path, const QString &cacheFolder, const QString &folder,
          const std::optional<Identity> &folderIdentity, const std::vector<Kept> &records,
          const std::vector<bool> &keep) {
    Writer payload;
    payload.text(folder);
    payload.flag(folderIdentity.has_value());
    if (folderIdentity)
        write(payload, *folderIdentity);
    payload.number(quint32(std::ranges::count(keep, true)));
    for (size_t i = 0; i < records.size(); ++i)
        if (keep[i])
            write(payload, records[i]);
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

QList<Bezel> records(const QString &folder,
                     const std::function<std::optional<Bezel>(const QString &path)> &read,
                     const QString &cacheFolder, std::chrono::nanoseconds settle) {
    const QString path = cachePath(cacheFolder, folder);
    Listing kept = load(path, folder);
    const int directory = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto closing = qScopeGuard([&] {
        if (directory >= 0)
            ::close(directory);
    });
    // Taken before the listing: a change made while it runs moves the folder's times past these.
    const std::optional<Identity> folderIdentity =
        directory < 0 ? std::nullopt : FileSystem::folderIdentity(directory);
    const auto identityOf = [&](const QString &name) {
        return directory < 0 ? std::nullopt : FileSystem::identityOf(directory, name);
    };
    // Records are handed on, never copied: a listing hands hundreds of them on.
    const auto listed = [](std::vector<Kept> &records) {
        QList<Bezel> bezels;
        bezels.reserve(qsizetype(records.size()));
        for (Kept &record : records)
            if (record.imageListed)
                bezels.append(std::move(record.bezel));
        return bezels;
    };
    // An unchanged folder holds the same entries, so only its sidecars need a look.
    if (kept.folder && kept.folder == folderIdentity &&
        std::ranges::all_of(kept.records,
                            [&](const Kept &record) { return identityOf(record.name) == record.identity; }))
        return listed(kept.records);

    const QList<FileSystem::FolderEntry> entries = FileSystem::folderListing(folder);
    QSet<QString> files;
    files.reserve(entries.size());
    bool links = false;
    for (const FileSystem::FolderEntry &entry : entries) {
        links = links || entry.isLink;
        if (entry.isRegularFile)
            files.insert(entry.name);
    }
    QHash<QString, size_t> keptAt;
    keptAt.reserve(qsizetype(kept.records.size()));
    for (size_t i = 0; i < kept.records.size(); ++i)
        keptAt.insert(kept.records[i].name, i);
    std::vector<Kept> found;
    found.reserve(size_t(files.size()));
    std::vector<bool> keep;
    keep.reserve(size_t(files.size()));
    bool changed = false, everyOneKept = true;
    for (const FileSystem::FolderEntry &entry : entries) {
        if (!entry.isRegularFile || !entry.name.endsWith(u".json", Qt::CaseInsensitive))
            continue;
        const std::optional<Identity> identity = identityOf(entry.name);
        const auto at = keptAt.constFind(entry.name);
        if (identity && at != keptAt.constEnd() && kept.records[*at].identity == *identity) {
            found.push_back(std::move(kept.records[*at]));
            keep.push_back(true);
        } else if (std::optional<Bezel> bezel = read(folder + u'/' + entry.name)) {
            // Read after its identity was taken: should it change meanwhile, the next listing sees
            // a new identity and reads it again.
            const bool settledNow = identity && settled(*identity, settle);
            found.push_back({entry.name, identity.value_or(Identity{}), std::move(*bezel)});
            keep.push_back(settledNow);
            changed = changed || settledNow;
        } else {
            everyOneKept = false;
            continue;
        }
        everyOneKept = everyOneKept && keep.back();
        // The flags are kept only with the folder's identity, which moves whenever one of them does.
        Kept &record = found.back();
        record.imageListed = files.contains(record.bezel.bezelFile);
    }
    const std::optional<Identity> folderKept =
        folderIdentity && everyOneKept && !links && settled(*folderIdentity, settle) ? folderIdentity
                                                                                     : std::nullopt;
    if (changed || std::ranges::count(keep, true) != qsizetype(kept.records.size()) ||
        folderKept != kept.folder)
        save(path, cacheFolder, folder, folderKept, found, keep);
    return listed(found);
}

} // namespace SidecarCache
