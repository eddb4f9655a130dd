// SPDX-License-Identifier: MIT
#include "library_fixtures.h"

#include "fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace LibraryFixtures {

QString writeBezelPNG(const QString &path, QSize size, QRect screen) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image = Fixtures::frame(size, screen);
    EXPECT_TRUE(image.save(path, "png")) << "could not write fixture " << path.toStdString();
    return path;
}

QString writePortraitPNG(const QString &path) {
    return writeBezelPNG(path, {60, 100}, {10, 10, 40, 80});
}

QString writeLandscapePNG(const QString &path) {
    return writeBezelPNG(path, {100, 60}, {10, 10, 80, 40});
}

QString writeFile(const QString &path, const QByteArray &contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size())
        << "could not write fixture " << path.toStdString();
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace LibraryFixtures
