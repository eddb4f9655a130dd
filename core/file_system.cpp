// SPDX-License-Identifier: MIT
#include "file_system.h"

#include "error.h"

#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace FileSystem {

void writeAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(file.errorString());
}

// std::filesystem rather than QDir::mkpath, which does not say why it failed.
void makeFolder(const QString &path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        throw FileError(QString::fromLocal8Bit(error.message()));
}

} // namespace FileSystem
