// SPDX-License-Identifier: MIT
#include "bezel_library.h"

#include "bezel_detector.h"
#include "decoded_image_cache.h"
#include "file_system.h"
#include "image_file.h"
#include "picture_memory.h"
#include "sidecar_cache.h"
#include "text.h"
#include "thread_budget.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace {

QString describe(BezelLibraryError::Case errorCase) {
    switch (errorCase) {
    case BezelLibraryError::Case::notPNG:
        return QStringLiteral("ベゼルには PNG ファイルを指定してください");
    case BezelLibraryError::Case::notFound:
        return QStringLiteral("ベゼルが見つかりません");
    case BezelLibraryError::Case::unsafeBezelFile:
        return QStringLiteral("ベゼルのファイル名が不正です");
    }
    return {};
}

const QString markerFileName = QStringLiteral(".bundled-installed");

QString lastComponent(const QString &path) {
    return QFileInfo(path).fileName();
}

// Text after the last dot of a file name; empty when there is none. What QFileInfo::suffix() says,
// without the file information a listing would build for each of its names.
QString extensionOf(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > fileName.lastIndexOf(u'/') ? fileName.mid(dot + 1) : QString();
}

QString withoutExtension(const QString &fileName) {
    const QString extension = extensionOf(fileName);
    return extension.isEmpty() ? fileName : fileName.left(fileName.size() - extension.size() - 1);
}

bool hasPNGExtension(const QString &path) {
    return extensionOf(lastComponent(path)).toLower() == QLatin1String("png");
}

// A sidecar names its image by a bare file name in the bezel folder. Anything else (a path, or a
// name that leaves the folder) would let an edited sidecar point remove() at an arbitrary file;
// a ".json" name would make it remove another bezel's sidecar.
bool isPlainFileName(const QString &bezelFile) {
    return !bezelFile.isEmpty() && bezelFile != QLatin1String(".") && bezelFile != QLatin1String("..") &&
           !bezelFile.contains(QLatin1Char('/')) && !bezelFile.contains(QChar(0)) &&
           extensionOf(bezelFile).toLower() != QLatin1String("json");
}

void requirePlainFileName(const Bezel &bezel) {
    if (!isPlainFileName(bezel.bezelFile))
        throw BezelLibraryError(BezelLibraryError::Case::unsafeBezelFile);
}

std::optional<Bezel> loadSidecar(const QString &path) {
    try {
        return Bezel::load(path);
    } catch (const Error &) {
        return std::nullopt;
    }
}

// Frame.png and Frame.PNG are two files on a case-sensitive disk but share the sidecar Frame.json;
// a name whose sidecar already describes another stored image would replace that bezel's record.
bool sidecarDescribesAnotherImage(const QString &folder, const QString &fileName) {
    const QString sidecar = folder + QLatin1Char('/') + withoutExtension(fileName) + QStringLiteral(".json");
    if (!QFileInfo::exists(sidecar))
        return false;
    const std::optional<Bezel> owner = loadSidecar(sidecar);
    return owner && owner->bezelFile != fileName && isPlainFileName(owner->bezelFile) &&
           QFileInfo::exists(folder + QLatin1Char('/') + owner->bezelFile);
}

bool sameKind(const Bezel &bezel, const std::optional<QString> &model, const std::optional<QString> &color,
              const std::optional<QString> &variant) {
    return Text::equal(bezel.model, model) && Text::equal(bezel.color, color) &&
           Text::equal(bezel.variant, variant);
}

bool containsBezel(const QList<Bezel> &bezels, const std::optional<QString> &model,
                   const std::optional<QString> &color, const std::optional<QString> &variant,
                   BezelOrientation orientation) {
    return std::any_of(bezels.begin(), bezels.end(), [&](const Bezel &bezel) {
        return sameKind(bezel, model, color, variant) && bezel.orientation == orientation;
    });
}

// Files up to this size are read whole ahead of an import's ordered part, decoded from those bytes
// and copied ahead; a larger one (no bezel comes near it) is copied and decoded in turn, its
// decode walking the file rather than holding it whole.
constexpr qint64 maxReadAhead = qint64(64) * 1024 * 1024;

// Images decoded ahead of an import at once take at most this much memory (one always may).
constexpr qint64 maxAnalysisBytes = qint64(1) << 30;

// The memory decoding and detecting a file takes: its rows as inflated (or its pixels, where it is
// decoded whole) and the detector's mask, from the size its header states.
qint64 analysisBytes(const QString &path) {
    const QSize size = ImageFile::statedSize(path);
    return size.isValid() ? qint64(size.width()) * size.height() * 5 : 0;
}

// One file of an import as worked out ahead: what its names say and, unless they already make it a
// duplicate, its size and screen area (or why they cannot be had) and the file's identity then.
struct LookedAhead {
    BezelMeta meta;
    std::optional<FileSystem::FileIdentity> identity;
    std::optional<std::pair<QSize, Aperture>> measured;
    std::exception_ptr failure;
};

// The copies an import makes ahead of its ordered part. They hold disk space and descriptors that
// an import going one file after another would not hold yet, so once the ordered part meets a
// file system failure (a full disk, too many open files) they are all dropped, no more are made,
// and the failed step is taken again as that import would have taken it.
class CopiesAhead {
public:
    explicit CopiesAhead(qsizetype count) : copies_(size_t(count)) {}

    // Copies item i's bytes into folder, unless copying ahead has stopped.
    void make(qsizetype i, const QString &folder, QByteArrayView bytes) {
        {
            const std::lock_guard lock(mutex_);
            if (stopped_)
                return;
            ++making_;
        }
        std::optional<FileSystem::UnnamedFile> copy;
        try {
            copy = FileSystem::UnnamedFile::holding(folder, bytes);
        } catch (...) {
            // Out of memory for the folder's name: the file is copied in turn.
        }
        const std::lock_guard lock(mutex_);
        --making_;
        if (!stopped_)
            copies_[size_t(i)] = std::move(copy);
        made_.notify_all();
    }

    std::optional<FileSystem::UnnamedFile> take(qsizetype i) {
        const std::lock_guard lock(mutex_);
        return std::exchange(copies_[size_t(i)], std::nullopt);
    }

    // Drops every copy once none is being made; false when copying ahead had stopped already.
    bool stop() {
        std::unique_lock lock(mutex_);
        if (std::exchange(stopped_, true))
            return false;
        made_.wait(lock, [&] { return making_ == 0; });
        for (std::optional<FileSystem::UnnamedFile> &copy : copies_)
            copy.reset();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable made_;
    std::vector<std::optional<FileSystem::UnnamedFile>> copies_;
    int making_ = 0;
    bool stopped_ = false;
};

} // namespace

BezelLibraryError::BezelLibraryError(Case errorCase) : CaseError(errorCase, describe(errorCase)) {}

BezelLibrary::BezelLibrary(const std::optional<QString> &appDirectory) {
    if (appDirectory) {
        appDirectory_ = *appDirectory;
        return;
    }
    QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty())
        dataFolder = QDir::homePath() + QStringLiteral("/.local/share");
    appDirectory_ = dataFolder + QLatin1Char('/') + appDirectoryName;
}

QString BezelLibrary::bezelsDirectory() const {
    return appDirectory_ + QStringLiteral("/Bezels");
}

QString BezelLibrary::imageURL(const Bezel &bezel) const {
    return bezelsDirectory() + QLatin1Char('/') + bezel.bezelFile;
}

QString BezelLibrary::jsonURL(const Bezel &bezel) const {
    return bezelsDirectory() + QLatin1Char('/') + withoutExtension(bezel.bezelFile) + QStringLiteral(".json");
}

QImage BezelLibrary::loadImage(const Bezel &bezel) const {
    requirePlainFileName(bezel);
    const QString path = imageURL(bezel);
    // The record's sizes set the canvas of every composition, so a record that does not describe
    // its image (an edited sidecar claiming 30000 × 30000 for a phone PNG) is refused before its
    // sizes can drive an allocation. The header states the size without decoding the pixels.
    const auto describes = [&](QSize size) {
        return bezel.imageWidth > 0 && bezel.imageHeight > 0 && qint64(size.width()) == bezel.imageWidth &&
               qint64(size.height()) == bezel.imageHeight;
    };
    if (!FileSystem::isRegularFile(path) || !describes(ImageFile::statedSize(path)))
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    const QImage image = DecodedImageCache::load(path);
    if (!describes(image.size()))
        throw ImageFileError(ImageFileError::Case::cannotDecode);
    return image;
}

QList<Bezel> BezelLibrary::list() const {
    ensureDirectories();
    // Reading and parsing the sidecars is most of a listing: only the changed ones are read.
    QList<Bezel> bezels = SidecarCache::records(bezelsDirectory(), loadSidecar);
    // Damaged and orphaned sidecars give no record; one naming no plain file of the folder hides
    // only its own bezel.
    bezels.removeIf([](const Bezel &bezel) { return !isPlainFileName(bezel.bezelFile); });
    Text::sortLocalized(bezels,
                        [](const Bezel &bezel) { return BezelNaming::officialName(bezel.modelName()); });
    return bezels;
}

Bezel BezelLibrary::add(const QString &pngPath, const std::optional<QString> &name,
                        const std::optional<BezelMeta> &meta) const {
    if (!hasPNGExtension(pngPath))
        throw BezelLibraryError(BezelLibraryError::Case::notPNG);
    const QString source = FileSystem::absolutePath(pngPath);
    return copyAndRegister(source, name, meta ? *meta : BezelNaming::parse(lastComponent(source)), {});
}

BezelLibrary::ImportResult BezelLibrary::importFolder(const QString &folder,
                                                      const ImportProgress &progress) const {
    const QString root = FileSystem::absolutePath(folder);
    const QString folderName = lastComponent(root);
    ImportResult result;
    if (!FileSystem::canOpenFolder(root)) {
        result.failed.append(folderName + QStringLiteral(": フォルダを開けません"));
        return result;
    }

    // Symbolic links are not followed, so the walk stays inside the chosen tree and cannot loop.
    // Pipes, devices and sockets are no files here either: only regular files are imported.
    QStringList pngs;
    QDirIterator walk(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info = walk.fileInfo();
        if (hasPNGExtension(path) && info.isFile() && !info.isSymLink())
            pngs.append(path);
    }
    if (pngs.isEmpty()) {
        result.emptyFolders.append(folderName);
        return result;
    }

    QList<Bezel> existing;
    try {
        existing = list();
    } catch (const Error &) {
        // Without a readable library nothing counts as a duplicate; the adds report the fault.
    }
    Text::sortLocalized(pngs, [](const QString &path) { return path; });
    // Decoding and screen detection, most of an import's time, run ahead on the budget's threads;
    // the rest (names, copies, duplicate checks, sidecars, progress) goes file by file in order,
    // so the result is the one a single thread gives.
    std::vector<LookedAhead> ahead(size_t(pngs.size()));
    const QList<Bezel> before = existing;
    const QString bezels = bezelsDirectory();
    CopiesAhead copies(pngs.size());
    const auto lookAhead = [&](qsizetype i) {
        LookedAhead &looked = ahead[size_t(i)];
        const QString &path = pngs[i];
        looked.meta = BezelNaming::parse(lastComponent(path), modelFolderName(path));
        const BezelMeta &meta = looked.meta;
        if (meta.orientation &&
            containsBezel(before, meta.model, meta.color, meta.variant, *meta.orientation))
            return; // skipped by its name, never read
        looked.identity = FileSystem::identityOf(path);
        QByteArray bytes;
        try {
            bytes = FileSystem::readFile(path, maxReadAhead);
        } catch (...) {
            return; // unreadable or larger than any bezel: the copy in turn says why, or is looked at
        }
        try {
            const Analysis analysis = analyzed(ImageFile::loadAlpha(bytes));
            looked.measured = {analysis.size, analysis.aperture};
        } catch (...) {
            looked.failure = std::current_exception();
            return;
        }
        // The bytes decoded are the bytes copied: only naming the copy is left to the ordered part.
        copies.make(i, bezels, bytes);
    };
    const PictureMemoryReuse reuse;
    // Copies and sidecars go to the disk in rounds behind the import rather than one by one.
    FileSystem::DiskWaiter written;
    qint64 done = 0;
    ThreadBudget::inOrder(
        pngs.size(), [&](qsizetype i) { return analysisBytes(pngs[i]); }, maxAnalysisBytes, lookAhead,
        [&](qsizetype i) {
            const QString &path = pngs[i];
            const LookedAhead &looked = ahead[size_t(i)];
            std::optional<FileSystem::UnnamedFile> copy = copies.take(i); // unnamed, gone at the end
            // A copy made ahead holds the bytes worked on ahead. One made now holds the file as it
            // is now, for which what was worked out ahead stands only while the file is unchanged
            // (and only if it could be read then).
            const AnalysisOf workedOut = [&](const QString &copied) -> Analysis {
                if (!(copy && copy->isLinked()) &&
                    (!looked.identity || FileSystem::identityOf(path) != looked.identity ||
                     (!looked.measured && !looked.failure)))
                    return analyze(copied);
                if (looked.failure)
                    std::rethrow_exception(looked.failure);
                return {looked.measured->first, looked.measured->second};
            };
            try {
                std::optional<Bezel> bezel;
                try {
                    bezel = addDetecting(path, looked.meta, existing,
                                         {workedOut, &written, copy ? &*copy : nullptr});
                } catch (const FileError &) {
                    copy.reset();
                    if (!copies.stop())
                        throw;
                    // Taken again as an import of one file after another takes it, on the disk as
                    // that leaves it.
                    bezel = addDetecting(path, looked.meta, existing, {analyze, &written});
                }
                if (bezel) {
                    result.added.append(*bezel);
                    existing.append(*bezel);
                } else {
                    ++result.skippedDuplicates;
                }
            } catch (const Error &error) {
                result.failed.append(lastComponent(path) + QStringLiteral(": ") + error.description());
            }
            if (progress)
                progress(++done, pngs.size());
        });
    return result; // once written has every file on disk
}

void BezelLibrary::update(const Bezel &bezel) const {
    requirePlainFileName(bezel);
    if (!QFileInfo::exists(imageURL(bezel)))
        throw BezelLibraryError(BezelLibraryError::Case::notFound);
    bezel.write(jsonURL(bezel));
}

void BezelLibrary::remove(const Bezel &bezel) const {
    requirePlainFileName(bezel);
    FileSystem::removeQuietly(jsonURL(bezel));
    FileSystem::removeFile(imageURL(bezel));
}

void BezelLibrary::installBundledIfNeeded(const std::optional<QString> &from) const {
    ensureDirectories();
    const QString marker = appDirectory_ + QLatin1Char('/') + markerFileName;
    if (QFileInfo::exists(marker))
        return;
    if (from) {
        QStringList entries;
        try {
            entries = FileSystem::folderEntries(*from);
        } catch (const Error &) {
            // An unreadable resource folder installs nothing, like an absent one.
        }
        entries.sort();
        for (const QString &entry : entries)
            if (hasPNGExtension(entry) && FileSystem::isRegularFile(*from + QLatin1Char('/') + entry))
                installShipped(*from, entry);
    }
    // Written whatever failed above, so the install is tried once per library folder.
    QFile(marker).open(QIODevice::WriteOnly);
}

QString BezelLibrary::defaultName(const QString &fileName) {
    QString name = BezelNaming::officialName(withoutExtension(fileName));
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

std::optional<QString> BezelLibrary::modelFolderName(const QString &filePath) {
    QString folder = QFileInfo(QDir::cleanPath(filePath)).path();
    while (BezelNaming::genericFolderNames().contains(lastComponent(folder).toLower())) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    const QString name = lastComponent(folder);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> BezelLibrary::shippedBezelsDirectory() {
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/shotmount/Bezels"));
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

void BezelLibrary::ensureDirectories() const {
    FileSystem::makeFolder(bezelsDirectory());
}

QString BezelLibrary::uniqueFileName(const QString &fileName) const {
    const QString base = withoutExtension(fileName);
    const QString extension = extensionOf(fileName);
    const QString folder = bezelsDirectory();
    const auto taken = [&](const QString &candidate) {
        return QFileInfo::exists(folder + QLatin1Char('/') + candidate) ||
               sidecarDescribesAnotherImage(folder, candidate);
    };
    QString candidate = fileName;
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + extension;
    return candidate;
}

BezelLibrary::Analysis BezelLibrary::analyze(const QString &path) {
    return analyzed(ImageFile::load(path));
}

BezelLibrary::Analysis BezelLibrary::analyzed(const QImage &image) {
    return {image.size(), BezelDetector::detect(image)};
}

Bezel BezelLibrary::registerCopied(const QString &fileName, const std::optional<QString> &name,
                                   const std::optional<BezelMeta> &meta, const Registration &how) const {
    const Analysis analysis = how.analysisOf(bezelsDirectory() + QLatin1Char('/') + fileName);
    const QString displayName = name ? *name : meta && meta->model ? *meta->model : defaultName(fileName);
    const Bezel bezel =
        Bezel::make(displayName, fileName, analysis.size, analysis.aperture, meta.value_or(BezelMeta{}));
    writeSidecar(bezel, how);
    return bezel;
}

Bezel BezelLibrary::copyAndRegister(const QString &pngPath, const std::optional<QString> &name,
                                    const std::optional<BezelMeta> &meta, const Registration &how) const {
    ensureDirectories();
    QString fileName;
    QString copied;
    using enum FileSystem::UnnamedFile::Linking;
    FileSystem::UnnamedFile::Linking linking = failed;
    do {
        // A name someone else takes meanwhile moves a copy made ahead on to the next free one.
        fileName = uniqueFileName(lastComponent(pngPath));
        copied = bezelsDirectory() + QLatin1Char('/') + fileName;
    } while (how.copy && (linking = how.copy->linkAs(copied)) == taken);
    if (linking != linked)
        FileSystem::copyFile(pngPath, copied);
    if (how.written)
        how.written->add(copied);
    try {
        return registerCopied(fileName, name, meta, how);
    } catch (...) {
        FileSystem::removeQuietly(copied);
        throw;
    }
}

std::optional<Bezel> BezelLibrary::addDetecting(const QString &pngPath, const BezelMeta &meta,
                                                const QList<Bezel> &existing, const Registration &how) const {
    if (meta.orientation && containsBezel(existing, meta.model, meta.color, meta.variant, *meta.orientation))
        return std::nullopt;
    Bezel bezel = copyAndRegister(pngPath, std::nullopt, meta, how);
    if (bezel.orientation)
        return bezel;

    const BezelOrientation inferred = bezel.aperture.width > bezel.aperture.height
                                          ? BezelOrientation::landscape
                                          : BezelOrientation::portrait;
    if (containsBezel(existing, bezel.model, bezel.color, bezel.variant, inferred)) {
        FileSystem::removeQuietly(imageURL(bezel));
        FileSystem::removeQuietly(jsonURL(bezel));
        return std::nullopt;
    }
    bezel.orientation = inferred;
    try {
        writeSidecar(bezel, how);
    } catch (...) {
        FileSystem::removeQuietly(imageURL(bezel));
        throw;
    }
    return bezel;
}

void BezelLibrary::writeSidecar(const Bezel &bezel, const Registration &how) const {
    if (!how.written)
        return bezel.write(jsonURL(bezel));
    FileSystem::writeAtomicallyUnsynced(jsonURL(bezel), bezel.encoded());
    how.written->add(jsonURL(bezel));
}

// Only a copy that keeps its shipped name takes the shipped sidecar as it is; a copy stored under a
// "-2" style name is registered by detection like any other new file. A failure passes over the
// entry.
void BezelLibrary::installShipped(const QString &folder, const QString &entry) const {
    const QString source = folder + QLatin1Char('/') + entry;
    std::optional<Bezel> shipped;
    if (uniqueFileName(entry) == entry)
        shipped = loadSidecar(folder + QLatin1Char('/') + withoutExtension(entry) + QStringLiteral(".json"));
    try {
        if (!shipped) {
            copyAndRegister(source, std::nullopt, std::nullopt, {});
            return;
        }
        shipped->bezelFile = entry;
        FileSystem::copyFile(source, imageURL(*shipped));
    } catch (const Error &) {
        return;
    }
    try {
        shipped->write(jsonURL(*shipped));
    } catch (const Error &) {
        // An image without its sidecar is simply not listed.
    }
}
