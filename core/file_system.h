// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file operations the program's stores share. Paths cross to the system through
// QFile::encodeName and names come back through QFile::decodeName. Failures throw FileError with
// the system's message.
namespace FileSystem {

// Replaces the file only once the new contents are complete, so readers never see a partial
// file and a failed write leaves the old one as it was.
void writeAtomically(const QString &path, const QByteArray &bytes);

// The same without waiting for the disk, for files whose loss costs only time (a cache): after a
// crash the file may be missing or shorter than written, never another file's contents.
void writeAtomicallyUnsynced(const QString &path, const QByteArray &bytes);

// Waits until the files are on disk, several at once; a file gone meanwhile is passed over.
void waitForDisk(const QStringList &paths);

// Creates the folder with every missing parent; no error when it exists.
void makeFolder(const QString &path);

// The names of every entry of the folder, hidden ones included, in no particular order.
QStringList folderEntries(const QString &folder);

// An entry of a folder listing, and whether it is a regular file or a symbolic link to one, as the
// listing itself mostly tells without a call per entry.
struct FolderEntry {
    QString name;
    bool isRegularFile = false;
};
QList<FolderEntry> folderListing(const QString &folder);

bool canOpenFolder(const QString &folder);

// Fails when the destination exists, so a copy never replaces a file.
void copyFile(const QString &source, const QString &destination);

// For rolling back: a file that cannot be removed, or is already gone, is no further failure.
void removeQuietly(const QString &path);

} // namespace FileSystem
