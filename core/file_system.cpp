// SPDX-License-Identifier: MIT
#include "file_system.h"

#include "error.h"
#include "thread_budget.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace FileSystem {

namespace {

std::filesystem::path nativePath(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

FileError notRegular(const QString &refusal, const QString &path) {
    return FileError(QStringLiteral("通常のファイルではないため") + refusal + QStringLiteral(": ") + path);
}

// Closed when it goes out of scope; close() reports the result, since a write may fail only then.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return descriptor_; }
    bool close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    int descriptor_;
};

// Looked at before it is opened, so a pipe or device is not even touched, then opened without
// blocking and looked at again, in case something else was put in its place meanwhile.
int openRegular(const QString &path, const QString &refusal) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw notRegular(refusal, path);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw FileError(errno, path);
    if (::fstat(descriptor, &status) != 0) {
        const int errorNumber = errno;
        ::close(descriptor);
        throw FileError(errorNumber, path);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw notRegular(refusal, path);
    }
    return descriptor;
}

bool writeAll(int descriptor, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Starts writing a range just written to the disk without waiting for it, so that the sync that
// follows finds most of the file there already. Only a hint: a failure shows in that sync.
void startWriteback(int descriptor, qint64 offset, qint64 size) {
    ::sync_file_range(descriptor, offset, size, SYNC_FILE_RANGE_WRITE);
}

// Hands each piece of the file to take(data, size) up to its end; false as soon as a read fails or
// take() refuses, with errno saying why.
template <typename Take> bool readPieces(int descriptor, Take take) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0;
        if (!take(buffer, qsizetype(count)))
            return false;
    }
}

// The status of what the path names now (through symbolic links); nothing when there is nothing to
// look at, in which case the write that follows says why it cannot be made.
std::optional<struct stat> replaceableStatus(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode))
        throw notRegular(QStringLiteral("置き換えません"), path);
    return status;
}

} // namespace

QString absolutePath(const QString &path) {
    return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
}

bool isRegularFile(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QByteArray readFile(const QString &path, qint64 maxBytes) {
    Descriptor file(openRegular(path, QStringLiteral("読み込みません")));
    struct stat status {};
    const qint64 stated = ::fstat(file.get(), &status) == 0 ? qint64(status.st_size) : 0;
    if (stated > maxBytes)
        throw FileError(EFBIG, path);
    // Read straight into an array of the stated size, with a byte to spare so that the end shows in
    // the same call: no piece is copied twice, and the array grows only for a file that has grown
    // since or states less than it holds (as the kernel's files do).
    QByteArray bytes(qsizetype(stated) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) { // more than it stated
            if (filled > maxBytes)
                throw FileError(EFBIG, path);
            bytes.resize(
                qsizetype(std::min<qint64>(std::max<qint64>(qint64(filled) * 2, 1 << 16), maxBytes) + 1));
        }
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw FileError(errno, path);
        if (count == 0)
            break;
        filled += qsizetype(count);
    }
    bytes.truncate(filled);
    return bytes;
}

void requireReplaceable(const QString &path) {
    replaceableStatus(path);
}

// Flushes the file with fdatasync whenever asked, one flush at a time: asks made while one runs
// make one more. A flush's error is kept, since the kernel reports a write error to one sync of
// the file only and the commit's own sync would then succeed.
class ReplacingFile::Flusher {
public:
    explicit Flusher(int descriptor) : descriptor_(descriptor), thread_([this] { run(); }) {}

    void ask() {
        {
            const std::lock_guard lock(mutex_);
            asked_ = true;
        }
        changed_.notify_one();
    }
    // Waits for the flush under way; the first error a flush met, 0 for none.
    int stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        thread_.join();
        return error_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return asked_ || stopping_; });
            if (stopping_)
                return;
            asked_ = false;
            lock.unlock();
            const int error = ::fdatasync(descriptor_) == 0 ? 0 : errno;
            lock.lock();
            if (error_ == 0)
                error_ = error;
        }
    }

    const int descriptor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_; // last: it starts once the rest is made
};

// What QSaveFile does, with every step checked: QSaveFile::commit() reports success even when
// its last buffered write fails (a full disk, a file size limit) and leaves a truncated file.
ReplacingFile::ReplacingFile(const QString &path, bool waitForDisk)
    : path_(path), target_(QFile::encodeName(path)), waitForDisk_(waitForDisk) {
    const std::optional<struct stat> existing = replaceableStatus(path);
    if (existing) {
        // A file made read-only by its owner stays as it is.
        if (::access(target_.constData(), W_OK) != 0)
            throw FileError(errno, path);
        if (char *resolved = ::realpath(target_.constData(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = target_ + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        descriptor_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100))
            throw FileError(errno, path);
    }
    if (existing && ::fchmod(descriptor_, existing->st_mode & 07777) != 0)
        fail(errno);
}

ReplacingFile::~ReplacingFile() {
    stopFlushing();
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
}

// Before the descriptor is closed: the flusher must never sync a file that reuses its number.
int ReplacingFile::stopFlushing() {
    return flusher_ ? std::exchange(flusher_, nullptr)->stop() : 0;
}

void ReplacingFile::fail(int errorNumber) {
    stopFlushing();
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    ::unlink(std::exchange(temporary_, QByteArray()).constData());
    throw FileError(errorNumber, path_);
}

void ReplacingFile::append(QByteArrayView bytes) {
    if (descriptor_ < 0)
        throw FileError(EINVAL, path_);
    if (!writeAll(descriptor_, bytes.data(), bytes.size()))
        fail(errno);
    written_ += bytes.size();
    // Whole pages in spans of 256 KiB: a page started while the file's small pieces (a chunk's
    // header, its checksum) still fill it is written again once the next piece lands, and a call
    // per piece cost an export of 4 MB about 3 % of its time. Each span is flushed too, on a thread
    // of its own: on a virtual disk the sync waits for the host to store everything written since
    // the last flush, about 1.5 ms a megabyte here, so a 4 MB export's sync took 2 ms, not 6.
    static const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 pageEnd = written_ / page * page;
    if (!waitForDisk_ || pageEnd - writebackStarted_ < qint64(256) << 10)
        return;
    startWriteback(descriptor_, writebackStarted_, pageEnd - writebackStarted_);
    writebackStarted_ = pageEnd;
    try {
        if (!flusher_)
            flusher_ = std::make_unique<Flusher>(descriptor_);
        flusher_->ask();
    } catch (const std::system_error &) {
        // No thread to spare: the commit's sync does it all.
    }
}

void ReplacingFile::commit() {
    if (descriptor_ < 0)
        throw FileError(EINVAL, path_);
    if (const int error = stopFlushing())
        fail(error);
    if (waitForDisk_ && ::fsync(descriptor_) != 0)
        fail(errno);
    if (::close(std::exchange(descriptor_, -1)) != 0)
        fail(errno);
    if (::rename(temporary_.constData(), target_.constData()) != 0)
        fail(errno);
    temporary_.clear();
}

void writeAtomically(const QString &path, const QByteArray &bytes) {
    ReplacingFile file(path);
    file.append(bytes);
    file.commit();
}

void writeAtomicallyUnsynced(const QString &path, const QByteArray &bytes) {
    ReplacingFile file(path, false);
    file.append(bytes);
    file.commit();
}

// std::filesystem rather than QDir::mkpath, which does not say why it failed.
void makeFolder(const QString &path) {
    std::error_code code;
    std::filesystem::create_directories(nativePath(path), code);
    if (code)
        throw FileError(code.value(), path);
}

// A failure part way through the listing is reported like one at its start, as a FileError,
// never as the standard library's own exception.
QStringList folderEntries(const QString &folder) {
    QStringList names;
    for (const FolderEntry &entry : folderListing(folder))
        names.append(entry.name);
    return names;
}

// readdir rather than std::filesystem, which builds a path for every entry: a library of 500
// bezels is a listing of a thousand names on every export.
QList<FolderEntry> folderListing(const QString &folder) {
    DIR *const directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        throw FileError(errno, folder);
    const auto closing = qScopeGuard([&] { ::closedir(directory); });
    QList<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(directory);
        if (!entry) {
            if (errno != 0)
                throw FileError(errno, folder);
            return entries;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool regular = entry->d_type == DT_REG;
        bool link = entry->d_type == DT_LNK;
        struct stat status {};
        if (entry->d_type == DT_UNKNOWN &&
            ::fstatat(::dirfd(directory), name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            regular = S_ISREG(status.st_mode);
            link = S_ISLNK(status.st_mode);
        }
        // A link is followed; an entry gone since the listing is simply no regular file.
        if (link)
            regular = ::fstatat(::dirfd(directory), name, &status, 0) == 0 && S_ISREG(status.st_mode);
        entries.append({QFile::decodeName(name), regular, link});
    }
}

bool canOpenFolder(const QString &folder) {
    std::error_code code;
    std::filesystem::directory_iterator entries(nativePath(folder), code);
    return !code;
}

void copyFile(const QString &source, const QString &destination) {
    Descriptor from(openRegular(source, QStringLiteral("コピーしません")));
    const QByteArray to = QFile::encodeName(destination);
    Descriptor into(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (into.get() < 0)
        throw FileError(errno, destination);
    const auto fail = [&](int errorNumber, const QString &path) {
        ::unlink(to.constData());
        throw FileError(errorNumber, path);
    };
    bool writeFailed = false;
    const bool copied = readPieces(from.get(), [&](const char *data, qsizetype size) {
        writeFailed = !writeAll(into.get(), data, size);
        return !writeFailed;
    });
    if (!copied)
        fail(errno, writeFailed ? destination : source);
    startWriteback(into.get(), 0, 0); // 0 bytes: to the end
    if (!into.close())
        fail(errno, destination);
}

std::optional<UnnamedFile> UnnamedFile::holding(const QString &folder, QByteArrayView bytes) {
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return std::nullopt;
    UnnamedFile file(descriptor);
    if (!writeAll(descriptor, bytes.data(), bytes.size()))
        return std::nullopt;
    startWriteback(descriptor, 0, 0);
    return file;
}

UnnamedFile::~UnnamedFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

UnnamedFile::UnnamedFile(UnnamedFile &&other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), linked_(other.linked_) {}

UnnamedFile &UnnamedFile::operator=(UnnamedFile &&other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(linked_, other.linked_);
    return *this;
}

UnnamedFile::Linking UnnamedFile::linkAs(const QString &path) {
    // Linking through /proc needs no privilege, unlike linking the descriptor itself.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor_);
    const QByteArray native = QFile::encodeName(path);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno == EEXIST ? Linking::taken : Linking::failed;
    // A write may fail only at the close; the file is then taken back out.
    if (::close(std::exchange(descriptor_, -1)) != 0) {
        ::unlink(native.constData());
        return Linking::failed;
    }
    linked_ = true;
    return Linking::linked;
}

void removeFile(const QString &path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw FileError(errno, path);
}

void removeQuietly(const QString &path) {
    ::unlink(QFile::encodeName(path).constData());
}

namespace {

// The identity the status gives when the call succeeded on that kind of file (S_IFREG, S_IFDIR).
std::optional<FileIdentity> identityFromStatus(int result, const struct stat &status, mode_t kind = S_IFREG) {
    if (result != 0 || (status.st_mode & S_IFMT) != kind)
        return std::nullopt;
    return FileIdentity{qint64(status.st_size),         qint64(status.st_mtim.tv_sec),
                        qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                        qint64(status.st_ctim.tv_nsec), quint64(status.st_ino),
                        quint64(status.st_dev)};
}

} // namespace

std::optional<FileIdentity> identityOf(const QString &path) {
    struct stat status {};
    return identityFromStatus(::stat(QFile::encodeName(path).constData(), &status), status);
}

std::optional<FileIdentity> identityOf(int folderDescriptor, const QString &name) {
    struct stat status {};
    return identityFromStatus(::fstatat(folderDescriptor, QFile::encodeName(name).constData(), &status, 0),
                              status);
}

std::optional<FileIdentity> folderIdentity(int folderDescriptor) {
    struct stat status {};
    return identityFromStatus(::fstat(folderDescriptor, &status), status, S_IFDIR);
}

QString cacheFolder() {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/shotmount");
}

void waitForDisk(const QStringList &paths) {
    std::atomic<qsizetype> next{0};
    // Syncs issued together share the file system's journal commits.
    ThreadBudget::runOnThreads(int(std::min<qsizetype>(paths.size(), ThreadBudget::threads())), [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++) {
            const int descriptor =
                ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0)
                continue;
            ::fsync(descriptor);
            ::close(descriptor);
        }
    });
}

DiskWaiter::DiskWaiter()
    : syncer_([this] {
          std::unique_lock lock(mutex_);
          for (;;) {
              changed_.wait(lock, [&] { return finishing_ || !pending_.isEmpty(); });
              if (pending_.isEmpty())
                  return;
              const QStringList round = std::exchange(pending_, {});
              lock.unlock();
              waitForDisk(round);
              lock.lock();
          }
      }) {}

DiskWaiter::~DiskWaiter() {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_one();
    syncer_.join();
}

void DiskWaiter::add(const QString &path) {
    const std::lock_guard lock(mutex_);
    pending_.append(path);
    changed_.notify_one();
}

} // namespace FileSystem
