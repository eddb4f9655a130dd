// SPDX-License-Identifier: MIT
#include "sidecar_cache.h"

#include "error.h"
#include "file_system.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

namespace SidecarCache {

namespace {

constexpr quint32 magic = 0x53485343; // "SHSC"
constexpr quint32 version = 1;

using Identity = FileSystem::FileIdentity;

struct Kept {
    Identity identity;
    Bezel bezel;
};

QDataStream &operator<<(QDataStream &out, const std::optional<QString> &text) {
    out << bool(text);
    if (text)
        out << *text;
    return out;
}

QDataStream &operator>>(QDataStream &in, std::optional<QString> &text) {
    bool present = false;
    in >> present;
    text.reset();
    if (present) {
        QString value;
        in >> value;
        text = value;
    }
    return in;
}

void write(QDataStream &out, const Kept &kept) {
    const Identity &id = kept.identity;
    out << id.size << id.modifiedSeconds << id.modifiedNanoseconds << id.changedSeconds
        << id.changedNanoseconds << id.inode << id.device;
    const Bezel &bezel = kept.bezel;
    const Aperture &a = bezel.aperture;
    out << bezel.name << bezel.bezelFile << bezel.imageWidth << bezel.imageHeight << a.x << a.y << a.width
        << a.height << a.cornerRadius << bool(a.cornerRadii);
    if (a.cornerRadii)
        out << a.cornerRadii->topLeft << a.cornerRadii->topRight << a.cornerRadii->bottomRight
            << a.cornerRadii->bottomLeft;
    out << bezel.model << qint8(bezel.orientation ? int(*bezel.orientation) : -1) << bezel.color
        << bezel.variant;
}

void read(QDataStream &in, Kept &kept) {
    Identity &id = kept.identity;
    in >> id.size >> id.modifiedSeconds >> id.modifiedNanoseconds >> id.changedSeconds >>
        id.changedNanoseconds >> id.inode >> id.device;
    Bezel &bezel = kept.bezel;
    Aperture &a = bezel.aperture;
    bool radii = false;
    in >> bezel.name >> bezel.bezelFile >> bezel.imageWidth >> bezel.imageHeight >> a.x >> a.y >> a.width >>
        a.height >> a.cornerRadius >> radii;
    if (radii) {
        CornerRadii corners;
        in >> corners.topLeft >> corners.topRight >> corners.bottomRight >> corners.bottomLeft;
        a.cornerRadii = corners;
    }
    qint8 orientation = -1;
    in >> bezel.model >> orientation >> bezel.color >> bezel.variant;
    if (orientation == BezelOrientation::portrait || orientation == BezelOrientation::landscape)
        bezel.orientation = BezelOrientation(BezelOrientation::Value(orientation));
    else if (orientation != -1)
        in.setStatus(QDataStream::ReadCorruptData);
}

QString cachePath(const QString &cacheFolder, const QString &folder) {
    return cacheFolder + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".records");
}

quint32 checksum(QByteArrayView payload) {
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(payload.data()), uInt(payload.size())));
}

// The kept records of folder by sidecar name; empty when the file is missing, damaged or another
// folder's.
QHash<QString, Kept> load(const QString &path, const QString &folder) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 fileMagic = 0, fileVersion = 0, sum = 0;
    in >> fileMagic >> fileVersion >> sum;
    const qsizetype headerBytes = 12;
    if (in.status() != QDataStream::Ok || fileMagic != magic || fileVersion != version ||
        sum != checksum(QByteArrayView(bytes).sliced(headerBytes)))
        return {};
    QString storedFolder;
    quint32 count = 0;
    in >> storedFolder >> count;
    if (storedFolder != folder)
        return {};
    QHash<QString, Kept> kept;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        Kept entry;
        in >> name;
        read(in, entry);
        kept.insert(name, entry);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return {};
    return kept;
}

void save(const QString &path, const QString &cacheFolder, const QString &folder,
          const QList<std::pair<QString, Kept>> &entries) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << folder << quint32(entries.size());
    for (const auto &[name, entry] : entries) {
        out << name;
        write(out, entry);
    }
    QByteArray bytes;
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header << magic << version << checksum(payload);
    try {
        FileSystem::makeFolder(cacheFolder);
        FileSystem::writeAtomicallyUnsynced(path, bytes + payload);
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
    const QHash<QString, Kept> kept = load(path, folder);
    QList<std::optional<Bezel>> result;
    QList<std::pair<QString, Kept>> keep;
    bool changed = false;
    const int directory = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : sidecars) {
        const QString sidecar = folder + u'/' + name;
        const std::optional<Identity> identity =
            directory < 0 ? std::nullopt : FileSystem::identityOf(directory, name);
        const auto found = kept.constFind(name);
        if (identity && found != kept.constEnd() && found->identity == *identity) {
            result.append(found->bezel);
            keep.append({name, *found});
            continue;
        }
        const std::optional<Bezel> bezel = read(sidecar);
        result.append(bezel);
        // Read after its identity was taken: should it change meanwhile, the next listing sees a
        // new identity and reads it again.
        if (bezel && identity && settled(*identity, settle)) {
            keep.append({name, Kept{*identity, *bezel}});
            changed = true;
        }
    }
    if (directory >= 0)
        ::close(directory);
    if (changed || keep.size() != kept.size())
        save(path, cacheFolder, folder, keep);
    return result;
}

} // namespace SidecarCache
