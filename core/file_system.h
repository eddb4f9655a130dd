// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The two file operations every store of the program shares. Both throw FileError with the
// system's message.
namespace FileSystem {

// Replaces the file only once the new contents are complete, so readers never see a partial
// file and a failed write leaves the old one as it was.
void writeAtomically(const QString &path, const QByteArray &bytes);

// The same without waiting for the disk, for files whose loss costs only time (a cache): after a
// crash the file may be missing or shorter than written, never another file's contents.
void writeAtomicallyUnsynced(const QString &path, const QByteArray &bytes);

// Creates the folder with every missing parent; no error when it exists.
void makeFolder(const QString &path);

} // namespace FileSystem
