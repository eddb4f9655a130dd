// SPDX-License-Identifier: MIT
#include "file_system.h"

#include "error.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace FileSystem {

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
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        throw FileError(QString::fromLocal8Bit(error.message()));
}

} // namespace FileSystem
