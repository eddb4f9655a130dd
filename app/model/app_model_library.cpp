// SPDX-License-Identifier: MIT
// Adding, importing, editing and deleting bezels from the window.
#include "model/app_model.h"

#include "bezel_naming.h"
#include "file_system.h"
#include "model/ui_services.h"
#include "text.h"

#include <QFileInfo>
#include <QSet>
#include <QtConcurrent>

namespace {

constexpr qsizetype listedFailures = 5;

void merge(BezelLibrary::ImportResult &total, const BezelLibrary::ImportResult &result) {
    total.added.append(result.added);
    total.skippedDuplicates += result.skippedDuplicates;
    total.failed.append(result.failed);
    total.emptyFolders.append(result.emptyFolders);
}

} // namespace

void AppModel::chooseBezelToAdd() {
    guarded({}, [&] {
        const QStringList paths = services_.chooseBezelFilesOrFolders(
            QStringLiteral("ベゼルの PNG、または機種名のフォルダ（複数可）を選んでください"));
        if (!paths.isEmpty())
            addBezelOrFolder(paths);
    });
}

void AppModel::addBezelOrFolder(const QStringList &paths) {
    guarded({}, [&] {
        QStringList folders;
        QStringList files;
        for (const QString &given : paths) {
            const QString path = FileSystem::absolutePath(given);
            (QFileInfo(path).isDir() ? folders : files).append(path);
        }
        // A lone file opens the screen-area editor so the detected window can be checked.
        if (files.size() == 1 && folders.isEmpty()) {
            addBezel(files.first(), true);
            return;
        }
        for (const QString &file : files)
            addBezel(file, false);
        if (!folders.isEmpty())
            importBezelFolders(folders);
    });
}

void AppModel::addBezel(const QString &path, bool openEditor) {
    guarded({}, [&] {
        Bezel bezel;
        try {
            bezel = library_.add(path);
        } catch (const std::exception &error) {
            report(QStringLiteral("ベゼルを追加できません: "), error);
            return;
        }
        reloadBezels();
        setSelectedBezelFile(bezel.bezelFile);
        if (openEditor)
            setEditingBezel(bezel);
    });
}

void AppModel::importBezelFolders(const QStringList &folders) {
    if (isImporting_)
        return; // dropped, not queued
    assign(isImporting_, true, &AppModel::isImportingChanged);
    // Progress comes from the worker thread; only the queued call touches this object.
    const auto progress = [this](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { Q_EMIT importProgressChanged(done, total); }, Qt::QueuedConnection);
    };
    importWatcher_->setFuture(QtConcurrent::run([library = library_, folders, progress]() noexcept {
        ImportJobResult job;
        try {
            qint64 earlier = 0;
            for (const QString &folder : folders) {
                qint64 found = 0;
                merge(job.total, library.importFolder(folder, [&](qint64 done, qint64 total) {
                    found = total;
                    progress(earlier + done, earlier + total);
                }));
                earlier += found;
            }
        } catch (const std::exception &error) {
            job.error = userDescription(error);
        }
        return job;
    }));
}

void AppModel::finishImport() {
    guarded({}, [&] {
        const ImportJobResult job = importWatcher_->result();
        reloadBezels();
        if (!job.total.added.isEmpty()) {
            const Bezel &first = job.total.added.first();
            const QString model = BezelNaming::officialName(first.modelName());
            Bezel chosen = first;
            for (const BezelModelGroup &group : modelGroups_) {
                if (Text::equal(group.model, model)) {
                    chosen = group.pick(BezelOrientation::portrait, std::nullopt, std::nullopt);
                    break;
                }
            }
            setSelectedBezelFile(chosen.bezelFile);
        }
        assign(isImporting_, false, &AppModel::isImportingChanged);
        setImportSummary(summary(job.total));
        if (job.error)
            setErrorMessage(job.error);
    });
    // Whatever happened above, the next import must be possible.
    assign(isImporting_, false, &AppModel::isImportingChanged);
}

QString AppModel::summary(const BezelLibrary::ImportResult &result) {
    QSet<QString> models;
    for (const Bezel &bezel : result.added)
        models.insert(BezelNaming::officialName(bezel.modelName()).normalized(QString::NormalizationForm_C));
    QStringList lines{
        QStringLiteral("%1 枚のベゼルを追加しました（%2 機種）").arg(result.added.size()).arg(models.size())};
    if (result.skippedDuplicates > 0)
        lines.append(QStringLiteral("登録済みのためスキップ: %1 枚").arg(result.skippedDuplicates));
    if (!result.emptyFolders.isEmpty())
        lines.append(QStringLiteral("PNG が見つからないフォルダ: ") +
                     result.emptyFolders.join(QStringLiteral("、")));
    if (!result.failed.isEmpty()) {
        lines.append(QStringLiteral("取り込めなかったファイル: %1 枚").arg(result.failed.size()));
        lines.append(result.failed.mid(0, listedFailures));
        if (result.failed.size() > listedFailures)
            lines.append(QStringLiteral("…ほか %1 件").arg(result.failed.size() - listedFailures));
    }
    return lines.join(u'\n');
}

void AppModel::updateBezel(const Bezel &bezel) {
    guarded({}, [&] {
        const bool wasTurned = isBezelTurned();
        try {
            library_.update(bezel);
        } catch (const std::exception &error) {
            report({}, error);
            return;
        }
        reloadBezels();
        // The edited screen area becomes the reference, so a later selection keeps the crop.
        const std::optional<Bezel> selected = selectedBezel();
        lastAperture_ = selected ? std::optional(selected->aperture) : std::nullopt;
        if (!selectedBezelFile_ || !Text::equal(*selectedBezelFile_, bezel.bezelFile))
            return;
        // An edit that flips the bezel's own orientation changes whether the shown turn rotates
        // the picture: the image loaded for the old record would no longer fit the new one.
        if (isBezelTurned() != wasTurned) {
            nextTurn_ = turnedTo_;
            setSelectedBezelFile(selectedBezelFile_);
        } else {
            refreshPreview();
        }
    });
}

void AppModel::deleteModel(const BezelModelGroup &group) {
    guarded({}, [&] {
        for (const Bezel &bezel : group.bezels) {
            try {
                library_.remove(bezel);
            } catch (const std::exception &error) {
                report({}, error);
                break;
            }
            if (thumbnails_.remove(bezel.bezelFile) > 0)
                Q_EMIT thumbnailsChanged();
        }
        // Also after a failure: the list then shows what is really left, and deleting again can
        // finish the job instead of tripping over the bezels already gone.
        reloadBezels();
        if (!selectedBezel())
            setSelectedBezelFile(defaultBezelFile());
    });
}

std::optional<QImage> AppModel::bezelImage(const Bezel &bezel) const {
    try {
        const QImage image = library_.loadImage(bezel);
        if (!image.isNull())
            return image;
    } catch (const std::exception &) {
        // An unreadable image leaves the editor without a picture.
    }
    return std::nullopt;
}
