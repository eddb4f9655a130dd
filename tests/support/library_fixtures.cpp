// SPDX-License-Identifier: MIT
#include "library_fixtures.h"

#include "fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace LibraryFixtures {

// Puts known files on disk for the library tests and reports what is there afterwards. The PNG
// writers draw a frame through Fixtures and return the path they were given, so a call can be used
// in place of it. specialFiles() lists makers for things that are not regular files; each passes
// its path through scratchPath() first, and kindAt() tells what a path names later. ResourceLimit
// changes a limit of the whole process, so its effect reaches beyond the code that creates it.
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
    // A short write counts as a failure too, not only a file that cannot be opened.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size())
        << "could not write fixture " << path.toStdString();
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array without failing the test, just as an empty
    // file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setTimes(const QString &path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

namespace {

QByteArray scratchPath(const QString &path) {
    // The added slash matters: with /tmp as the temporary folder, /tmpfoo/a is refused. The empty
    // result tells the makers to stop before touching the disk.
    if (!QFileInfo(path).absoluteFilePath().startsWith(QDir::tempPath() + QLatin1Char('/'))) {
        ADD_FAILURE() << "a special file outside the temporary folder: " << path.toStdString();
        return {};
    }
    return QFile::encodeName(path);
}

bool makePipe(const QString &path) {
    const QByteArray native = scratchPath(path);
    return !native.isEmpty() && ::mkfifo(native.constData(), 0600) == 0;
}

bool makeSocket(const QString &path) {
    const QByteArray native = scratchPath(path);
    sockaddr_un address{};
    // Using >= leaves room for the closing zero, which the zero-initialised address already holds.
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(native.begin(), native.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // bind() created the entry in the file system, and it stays there after the descriptor is
    // closed.
    if (socket >= 0)
        ::close(socket);
    return bound;
}

bool makeDevice(const QString &path) {
    const QByteArray native = scratchPath(path);
    // The path was already checked above, so a wrong one fails the test even when the process is
    // not root.
    return ::geteuid() == 0 && !native.isEmpty() &&
           ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

bool makeFolder(const QString &path) {
    return !scratchPath(path).isEmpty() && QDir().mkdir(path);
}

bool makeLinkToPipe(const QString &path) {
    // The pipe stays beside the link, so a successful call adds two entries to the folder.
    const QString target = path + QStringLiteral(".pipe");
    return makePipe(target) && !scratchPath(path).isEmpty() && QFile::link(target, path);
}

} // namespace

const QList<SpecialFile> &specialFiles() {
    static const QList<SpecialFile> files = {
        {"pipe", makePipe},
        {"socket", makeSocket},
        {"device node", makeDevice},
        {"folder", makeFolder},
        {"link to a pipe", makeLinkToPipe},
    };
    return files;
}

QString kindAt(const QString &path) {
    struct stat status {};
    // stat() follows links: a link to a pipe reads as "pipe", and a dangling link as "missing".
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISREG(status.st_mode))
        return QStringLiteral("regular");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("device");
}

ResourceLimit::ResourceLimit(int resource, rlim_t value) : resource_(resource) {
    ::getrlimit(resource_, &previous_);
    // Copying the old limits keeps the hard limit as it was, so the destructor can raise the soft
    // one again without special rights.
    rlimit limit = previous_;
    limit.rlim_cur = value;
    ::setrlimit(resource_, &limit);
}

ResourceLimit::~ResourceLimit() {
    ::setrlimit(resource_, &previous_);
}

} // namespace LibraryFixtures
