// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The file operations the program's stores share. Paths cross to the system through
// QFile::encodeName and names come back through QFile::decodeName. Failures throw FileError,
// described in Japanese with the path concerned.
namespace FileSystem {

// A path the user gave, made absolute against the current folder. Done by hand: Qt takes a
// relative name that begins with ":" for one of the program's own embedded resources.
QString absolutePath(const QString &path);

// A regular file, or a symbolic link to one; not a pipe, device, socket or folder.
bool isRegularFile(const QString &path);

// The whole file. Only a regular file is read: a pipe could block forever, a device never end. A
// file of more than maxBytes is refused as too large (FileError) without being read whole.
QByteArray readFile(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());

// Replaces the file only once the new contents are complete and on disk, so readers never see a
// partial file and a failed write leaves the old one as it was. An existing path that is not a
// regular file (a folder, pipe, device or socket, directly or through a symbolic link) is never
// replaced; a symbolic link to a regular file stays and the file it points to is replaced.
void writeAtomically(const QString &path, const QByteArray &bytes);

// The same without waiting for the disk, for files whose loss costs only time (a cache): after a
// crash the file may be missing or shorter than written, never another file's contents.
void writeAtomicallyUnsynced(const QString &path, const QByteArray &bytes);

// The same written piece by piece, for contents made while they are written: the temporary file
// is made at once, each piece is written as it comes, and commit() waits for the disk and puts
// the file in place. Without a commit the temporary file is removed and the path keeps what it had.
// While a large file is written, what is written so far is flushed to the disk on a thread of its
// own, so that the commit's sync finds little left to wait for.
class ReplacingFile {
public:
    // Throws FileError for what writeAtomically refuses before it writes. waitForDisk false is the
    // unsynced form.
    explicit ReplacingFile(const QString &path, bool waitForDisk = true);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Both throw FileError; after a failure the file can only be dropped.
    void append(QByteArrayView bytes);
    void commit();

private:
    class Flusher;

    [[noreturn]] void fail(int errorNumber);
    int stopFlushing();

    QString path_;
    QByteArray target_;
    QByteArray temporary_;
    int descriptor_ = -1;
    qint64 written_ = 0;
    qint64 writebackStarted_ = 0;
    std::unique_ptr<Flusher> flusher_;
    bool waitForDisk_;
};

// What tells a file from its earlier states: a change to its contents moves its change time even
// when the modification time is set back, and a replaced file has a new inode.
struct FileIdentity {
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
// The identity of a regular file (through symbolic links); nothing for anything else. The second
// form names the file within a folder already open, which spares walking the folder's path.
std::optional<FileIdentity> identityOf(const QString &path);
std::optional<FileIdentity> identityOf(int folderDescriptor, const QString &name);
// The identity of an open folder; its times move whenever an entry is added, removed or renamed.
std::optional<FileIdentity> folderIdentity(int folderDescriptor);

// The program's folder for what it can always make again: $XDG_CACHE_HOME/shotmount (usually
// ~/.cache/shotmount).
QString cacheFolder();

// Waits until the files are on disk, several at once; a file gone meanwhile is passed over.
void waitForDisk(const QStringList &paths);

// Gets files onto the disk while their writer goes on with others: what was added since the last
// round is synced in one round of waitForDisk on a thread of its own, so that at the end only the
// last files are still to wait for. Destroying it waits until every file added is on disk (or gone).
class DiskWaiter {
public:
    DiskWaiter();
    ~DiskWaiter();
    DiskWaiter(const DiskWaiter &) = delete;
    DiskWaiter &operator=(const DiskWaiter &) = delete;

    void add(const QString &path);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList pending_;
    bool finishing_ = false;
    std::thread syncer_;
};

// Throws when the path names something that is not a regular file: what writeAtomically refuses
// first, for callers that would rather know before doing the work of making the contents.
void requireReplaceable(const QString &path);

// Creates the folder with every missing parent; no error when it exists.
void makeFolder(const QString &path);

// The names of every entry of the folder, hidden ones included, in no particular order.
QStringList folderEntries(const QString &folder);

// An entry of a folder listing, and whether it is a regular file or a symbolic link to one, as the
// listing itself mostly tells without a call per entry. What a link is can change while the folder
// stays as it was.
struct FolderEntry {
    QString name;
    bool isRegularFile = false;
    bool isLink = false;
};
QList<FolderEntry> folderListing(const QString &folder);

bool canOpenFolder(const QString &folder);

// Copies a regular file. Fails when the destination exists, so a copy never replaces a file, and
// leaves no partial destination behind.
void copyFile(const QString &source, const QString &destination);

// A copy made before its name is known: the bytes written into the folder as a file without a
// name, which the system removes unless it is linked in under one.
class UnnamedFile {
public:
    // Nothing when the folder's file system has no unnamed files or the file cannot be made or
    // written; copying the usual way then says why, if anything is wrong.
    static std::optional<UnnamedFile> holding(const QString &folder, QByteArrayView bytes);
    ~UnnamedFile();
    UnnamedFile(UnnamedFile &&other) noexcept;
    UnnamedFile &operator=(UnnamedFile &&other) noexcept;

    enum class Linking { linked, taken, failed };
    // Gives the file that path, once; never replaces what the path names (taken).
    Linking linkAs(const QString &path);
    bool isLinked() const { return linked_; }

private:
    explicit UnnamedFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
    bool linked_ = false;
};

void removeFile(const QString &path);

// For rolling back: a file that cannot be removed, or is already gone, is no further failure.
void removeQuietly(const QString &path);

} // namespace FileSystem
