// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// The bezel records of a library folder as last read, kept in the user's cache folder so that a
// listing reads and parses only the sidecars that changed since. A record stands for its sidecar
// only while the file's identity (size, modification and change times, inode, device) is the one
// it had when read; a sidecar changed less than `settle` ago is never kept, since a second change
// within the same tick of the file system's clock would leave its identity as it was. The folder's
// own identity stands in the same way for what its listing held, so that an unchanged library is
// not listed again. A damaged or foreign cache file is ignored; losing the cache costs only the
// reading.
namespace SidecarCache {

// $XDG_CACHE_HOME/shotmount/sidecars.
QString defaultFolder();

// How long a sidecar must have been left unchanged for its record to be kept, by default.
constexpr std::chrono::nanoseconds defaultSettle = std::chrono::seconds(2);

// The records of the sidecars in folder (its regular files named *.json) whose records name an
// image the folder holds as a regular file, in the folder's order: the kept record of each
// unchanged sidecar, read(path) for the others, nothing where read gives nothing. The cache then
// holds what this listing found.
QList<Bezel> records(const QString &folder,
                     const std::function<std::optional<Bezel>(const QString &path)> &read,
                     const QString &cacheFolder = defaultFolder(),
                     std::chrono::nanoseconds settle = defaultSettle);

} // namespace SidecarCache
