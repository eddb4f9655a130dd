// SPDX-License-Identifier: MIT
#pragma once

// Files on disk for the bezel library tests.
#include "bezel.h"
#include "values_printers.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

namespace LibraryFixtures {

// A bezel PNG with an opaque frame around a transparent screen; creates missing folders.
QString writeBezelPNG(const QString &path, QSize size, QRect screen);
// 60 × 100 with a 40 × 80 screen.
QString writePortraitPNG(const QString &path);
// 100 × 60 with an 80 × 40 screen.
QString writeLandscapePNG(const QString &path);
QString writeFile(const QString &path, const QByteArray &contents);
QByteArray readFile(const QString &path);
// Sets the file's access and modification times to that second of 1970; a change made afterwards
// shows in its times whatever the clock's resolution.
void setTimes(const QString &path, time_t seconds);
// Names of the entries of a folder, hidden ones included, sorted by name.
QStringList entries(const QString &folder);

// Something that is not a regular file, made at a path inside the temporary folder only (anything
// else fails the test). make() returns false when this process may not make it: a device node
// needs root, and is given the null device's numbers so that even a faulty write goes nowhere.
struct SpecialFile {
    const char *kind;
    bool (*make)(const QString &path);
};
// A pipe, a socket, a device node, a folder and a symbolic link to a pipe.
const QList<SpecialFile> &specialFiles();
// What the path names, links followed: "regular", "pipe", "socket", "device", "folder" or "missing".
QString kindAt(const QString &path);

// For as long as it lives, this process's soft limit of a resource (RLIMIT_FSIZE, RLIMIT_NOFILE) is
// the given value; the limit before is put back after.
class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t value);
    ~ResourceLimit();
    ResourceLimit(const ResourceLimit &) = delete;
    ResourceLimit &operator=(const ResourceLimit &) = delete;

private:
    int resource_;
    rlimit previous_{};
};

} // namespace LibraryFixtures
