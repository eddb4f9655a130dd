// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "bezel_naming.h"
#include "error.h"
#include "file_system.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class BezelLibraryErrorCase { notPNG, notFound, unsafeBezelFile };

class BezelLibraryError : public CaseError<BezelLibraryErrorCase> {
public:
    explicit BezelLibraryError(Case errorCase);
};

// The user's bezels on disk: one flat folder of PNGs, each with a JSON sidecar of the same base
// name. Holds nothing in memory but its folder; every operation works on the disk directly.
class BezelLibrary {
public:
    struct ImportResult {
        QList<Bezel> added;
        qint64 skippedDuplicates = 0;
        QStringList failed;
        QStringList emptyFolders;

        friend bool operator==(const ImportResult &, const ImportResult &) = default;
    };
    // Files done and files found, reported while a folder import runs.
    using ImportProgress = std::function<void(qint64 done, qint64 total)>;

    static inline const QString appDirectoryName = QStringLiteral("Pavilo");

    // Without a folder: $XDG_DATA_HOME/Pavilo. Nothing is created until first use.
    explicit BezelLibrary(const std::optional<QString> &appDirectory = std::nullopt);

    const QString &appDirectory() const { return appDirectory_; }
    QString bezelsDirectory() const;
    // The names keep the design's vocabulary, but like every location here they are plain file
    // paths, not QUrls: the bezel's image and its sidecar.
    QString imageURL(const Bezel &bezel) const;
    QString jsonURL(const Bezel &bezel) const;

    QImage loadImage(const Bezel &bezel) const;
    QList<Bezel> list() const;
    Bezel add(const QString &pngPath, const std::optional<QString> &name = std::nullopt,
              const std::optional<BezelMeta> &meta = std::nullopt) const;
    ImportResult importFolder(const QString &folder, const ImportProgress &progress = {}) const;
    void update(const Bezel &bezel) const;
    // Removes sidecar and image ("delete" is a C++ keyword).
    void remove(const Bezel &bezel) const;
    void installBundledIfNeeded(const std::optional<QString> &from) const;

    static QString defaultName(const QString &fileName);
    static std::optional<QString> modelFolderName(const QString &filePath);
    // The application's shipped bezels: <prefix>/share/shotmount/Bezels beside the executable.
    static std::optional<QString> shippedBezelsDirectory();

    void ensureDirectories() const;
    QString uniqueFileName(const QString &fileName) const;

private:
    // What registering takes from a file's pixels: its size and its detected screen area.
    struct Analysis {
        QSize size;
        Aperture aperture;
    };
    // The analysis of a copied file, given its path in the bezel folder; throws what decoding or
    // detection throws. An import works it out ahead, on other threads.
    using AnalysisOf = std::function<Analysis(const QString &copied)>;
    static Analysis analyze(const QString &path);
    static Analysis analyzed(const QImage &image);
    // How a registration is carried out. By default it copies the file, decodes the copy and each
    // sidecar write waits for the disk; an import hands in what it worked out ahead (a copy made
    // ahead too, named instead of copying the file again) and hands every file it writes to
    // written instead, which gets them onto the disk while the import goes on.
    struct Registration {
        AnalysisOf analysisOf = analyze;
        FileSystem::DiskWaiter *written = nullptr;
        FileSystem::UnnamedFile *copy = nullptr;
    };

    // Registers a file already copied into the bezel folder: detects its screen area and writes
    // its sidecar.
    Bezel registerCopied(const QString &fileName, const std::optional<QString> &name,
                         const std::optional<BezelMeta> &meta, const Registration &how) const;
    // Copies the PNG in under a free name and registers it; a failed registration removes the
    // copy again, so a failed add leaves no image behind.
    Bezel copyAndRegister(const QString &pngPath, const std::optional<QString> &name,
                          const std::optional<BezelMeta> &meta, const Registration &how) const;
    // One file of an import: nothing when the library already holds an equal bezel.
    std::optional<Bezel> addDetecting(const QString &pngPath, const BezelMeta &meta,
                                      const QList<Bezel> &existing, const Registration &how) const;
    void writeSidecar(const Bezel &bezel, const Registration &how) const;
    void installShipped(const QString &folder, const QString &entry) const;

    QString appDirectory_;
};
