// SPDX-License-Identifier: MIT
#include "file_system.h"

#include "error.h"
#include "thread_budget.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace FileSystem {

namespace {

std::filesystem::path nativePath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

FileError systemError(const std::error_code &code) {
    return FileError(QString::fromLocal8Bit(code.message()));
}

} // namespace

void writeAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(file.errorString());
}

void writeAtomicallyUnsynced(const QString &path, const QByteArray &bytes) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(file.errorString());
    // QFile::rename would not replace an existing file; rename(2) does, in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw FileError(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
}

// std::filesystem rather than QDir::mkpath, which does not say why it failed.
void makeFolder(const QString &path) {
    std::error_code code;
    std::filesystem::create_directories(nativePath(path), code);
    if (code)
        throw systemError(code);
}

// A failure part way through the listing is reported like one at its start, as a FileError,
// never as the standard library's own exception.
QStringList folderEntries(const QString &folder) {
    QStringList names;
    for (const FolderEntry &entry : folderListing(folder))
        names.append(entry.name);
    return names;
}

QList<FolderEntry> folderListing(const QString &folder) {
    std::error_code code;
    QList<FolderEntry> entries;
    for (std::filesystem::directory_iterator entry(nativePath(folder), code);
         !code && entry != std::filesystem::directory_iterator(); entry.increment(code)) {
        std::error_code typeCode; // an entry gone since the listing is simply no regular file
        entries.append({QFile::decodeName(QByteArray::fromStdString(entry->path().filename().native())),
                        entry->is_regular_file(typeCode)});
    }
    if (code)
        throw systemError(code);
    return entries;
}

bool canOpenFolder(const QString &folder) {
    std::error_code code;
    std::filesystem::directory_iterator entries(nativePath(folder), code);
    return !code;
}

void copyFile(const QString &source, const QString &destination) {
    QFile file(source);
    if (!file.copy(destination))
        throw FileError(file.errorString());
}

void removeQuietly(const QString &path) {
    QFile::remove(path);
}

void waitForDisk(const QStringList &paths) {
    std::atomic<qsizetype> next{0};
    // Syncs issued together share the file system's journal commits.
    ThreadBudget::runOnThreads(int(std::min<qsizetype>(paths.size(), ThreadBudget::threads())), [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++) {
            const int descriptor = ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0)
                continue;
            ::fsync(descriptor);
            ::close(descriptor);
        }
    });
}

} // namespace FileSystem
