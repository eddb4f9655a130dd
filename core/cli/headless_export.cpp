// SPDX-License-Identifier: MIT
// The windowless jobs: one export from the library's bezels, and the two listings.
#include "cli/headless_export.h"

#include "app_store_size.h"
#include "aspect_matcher.h"
#include "bezel_catalog.h"
#include "cli/command_line_parser.h"
#include "composer.h"
#include "export_naming.h"
#include "file_system.h"
#include "image_file.h"
#include "image_rotation.h"
#include "png_decoder.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <exception>
#include <future>

namespace HeadlessExport {

namespace {

[[noreturn]] void fail(const QString &message) {
    throw CommandLineError(CommandLineError::Case::failure, message);
}

[[noreturn]] void failToWrite(const QString &path) {
    fail(QStringLiteral("書き出せません（保存先のフォルダが無い、または書き込み不可）: ") + path);
}

QStringList modelNames(const QList<BezelModelGroup> &groups) {
    QStringList names;
    for (const BezelModelGroup &group : groups)
        names.append(group.model);
    return names;
}

QStringList rawValues(const QList<BezelOrientation> &orientations) {
    QStringList values;
    for (const BezelOrientation orientation : orientations)
        values.append(orientation.rawValue());
    return values;
}

// The first entry equal to text ignoring letter case, written as the list writes it.
std::optional<QString> findIgnoringCase(const QStringList &entries, const QString &text) {
    for (const QString &entry : entries)
        if (Text::equalIgnoringCase(entry, text))
            return entry;
    return std::nullopt;
}

QString listOr(const QStringList &entries, const QString &none) {
    return entries.isEmpty() ? none : entries.join(QStringLiteral("、"));
}

std::optional<QString> chosenVariant(const BezelModelGroup &group, const std::optional<QString> &requested) {
    if (!requested)
        return std::nullopt;
    const QStringList variants = group.variants();
    if (const auto variant = findIgnoringCase(variants, *requested))
        return variant;
    fail(QStringLiteral("形態「") + *requested + QStringLiteral("」がありません（") +
         listOr(variants, QStringLiteral("形態の区別なし")) + QStringLiteral("）"));
}

std::optional<QString> chosenColor(const BezelModelGroup &group, const ExportRequest &request,
                                   const std::optional<QString> &variant) {
    if (!request.color)
        return std::nullopt;
    const QStringList candidates =
        request.orientation ? group.selectableColors(*request.orientation, variant)
                            : uniqued(group.selectableColors(BezelOrientation::portrait, variant) +
                                      group.selectableColors(BezelOrientation::landscape, variant));
    if (const auto color = findIgnoringCase(candidates, *request.color))
        return color;
    fail(QStringLiteral("色「") + *request.color + QStringLiteral("」がありません（") +
         listOr(candidates, QStringLiteral("色の区別なし")) + QStringLiteral("）"));
}

QImage screenshotFrom(const std::optional<QImage> &decoded, const QString &path) {
    if (!decoded)
        fail(QStringLiteral("スクショを読み込めません: ") + path);
    return *decoded;
}

// The screenshot with every row in; what Qt's reader makes of the file when the fast decode gave
// up part way.
QImage wholeScreenshot(const ImageFile::Loading &loading, const QString &path) {
    const std::optional<QImage> picture = loading.picture();
    if (picture && !loading.rows().awaitAll())
        return screenshotFrom(loading.judged(), path);
    return screenshotFrom(picture, path);
}

QList<BezelModelGroup> libraryGroups(const BezelLibrary &library) {
    return BezelCatalog::groups(library.list());
}

QImage bezelImage(const BezelLibrary &library, const BezelSelection &selection) {
    const QImage image = library.loadImage(selection.registered);
    if (!selection.isRotated())
        return image;
    return ImageRotation::rotate(image, selection.rotation()).value_or(image);
}

// A bezel image loaded while the screenshot decodes. Its failure is held back so that what comes
// before it (an unreadable screenshot, the aspect warning) is still reported first.
struct EarlyBezelImage {
    QImage image;
    std::exception_ptr failure;
};

EarlyBezelImage loadEarly(const BezelLibrary &library, const BezelSelection &selection) {
    try {
        return {bezelImage(library, selection), nullptr};
    } catch (...) {
        return {QImage(), std::current_exception()};
    }
}

QImage taken(const EarlyBezelImage &early) {
    if (early.failure)
        std::rethrow_exception(early.failure);
    return early.image;
}

QString outputPath(const ExportRequest &request, const QString &currentDirectory, const Bezel &bezel,
                   const std::optional<ExportRequest::Canvas> &canvas) {
    const QDir directory(currentDirectory);
    if (request.output)
        return request.output->startsWith(u'/') ? *request.output : directory.filePath(*request.output);
    return directory.filePath(defaultFileName(request.screenshot, bezel, canvas));
}

// What an export has settled before its screenshot is in: the bezel chosen by the size the
// screenshot's header states, and that bezel's image, when the header states one.
struct ExportPlan {
    const ExportRequest &request;
    const BezelLibrary &library;
    const QString &currentDirectory;
    const LineSink &warn;
    QSize stated;
    std::optional<BezelModelGroup> group;
    std::optional<BezelSelection> selection;
    std::optional<EarlyBezelImage> early;
};

// An export's file, written, and put in place on a thread of its own while the export's pictures
// are handed back (see ImageFile::writePNGCommitting).
struct WrittenExport {
    QString path;
    std::future<void> commit;
};

// Composes and writes the export of screenshot, whose rows may still be arriving (rows): every
// failure but a picture that stops arriving is reported as for a picture decoded in full first,
// so each waits to learn that the picture decodes; ArrivingRows::Failed says it did not.
WrittenExport exportScreenshot(ExportPlan plan, const QImage &screenshot, const ArrivingRows *rows) {
    const auto decodes = [rows] {
        if (rows && !rows->awaitAll())
            throw ArrivingRows::Failed();
    };
    const ExportRequest &request = plan.request;
    try {
        if (screenshot.size() != plan.stated) { // no size in the header, or not the picture's own
            plan.selection = selectBezel(*plan.group, request, screenshot.size());
            plan.early.reset();
        }
        const Bezel bezel = plan.selection->resolved();
        if (!AspectMatcher::matches(screenshot.width(), screenshot.height(), bezel.aperture)) {
            decodes();
            plan.warn(QStringLiteral("スクショの縦横比がベゼルの画面領域と合いません。余白が黒になります（") +
                      bezel.modelName() + QStringLiteral("）"));
        }
        const QImage image = plan.early ? taken(*plan.early) : bezelImage(plan.library, *plan.selection);
        const ComposeSettings settings{request.background};
        const ScreenCrop crop = request.fill ? ScreenCrop::fill : ScreenCrop::fit;
        std::optional<ExportRequest::Canvas> canvas;
        if (request.canvas)
            canvas = resolvedCanvas(*request.canvas, bezel);
        const QString path = outputPath(request, plan.currentDirectory, bezel, canvas);
        // A pipe or device named as the output is refused in its own words before any work is done.
        FileSystem::requireReplaceable(path);
        // Composed band by band inside the encoder; a composition failure passes through unchanged.
        const Composer::Composition composition =
            Composer::prepareForExport(screenshot, bezel, image, settings, crop, canvas, rows);
        try {
            return {path, ImageFile::writePNGCommitting(composition.surface, composition.paintRows, path)};
        } catch (const ImageFileError &) {
            failToWrite(path);
        }
    } catch (const ArrivingRows::Failed &) {
        throw;
    } catch (...) {
        decodes();
        throw;
    }
}

void listModels(const BezelLibrary &library, const LineSink &out, const LineSink &err) {
    const QList<BezelModelGroup> groups = libraryGroups(library);
    if (groups.isEmpty()) {
        err(QStringLiteral("ベゼルが登録されていません"));
        return;
    }
    for (const BezelModelGroup &group : groups) {
        const QList<BezelOrientation> orientations = group.orientations();
        QStringList colors;
        for (const BezelOrientation orientation : orientations)
            colors += group.colors(orientation, std::nullopt);
        colors = uniqued(colors);
        QString line = group.model + QStringLiteral("\t向き: ") + rawValues(orientations).join(u'/') +
                       QStringLiteral("\t色: ") +
                       (colors.isEmpty() ? QStringLiteral("-") : colors.join(QStringLiteral(", ")));
        const QStringList variants = group.variants();
        if (!variants.isEmpty())
            line += QStringLiteral("\t形態: ") + variants.join(QStringLiteral(", "));
        out(line);
    }
}

void listSizes(const LineSink &out) {
    for (const AppStoreSize &size : AppStoreSize::all()) {
        QString line = QString::number(size.width) + u'x' + QString::number(size.height) + u'\t' +
                       size.family.rawValue() + u' ' + size.label;
        if (size.isRequired)
            line += QStringLiteral("\t(必須)");
        out(line);
    }
}

void runCommand(const CommandLineCommand &command, const BezelLibrary &library, const LineSink &out,
                const LineSink &err) {
    switch (command.kind) {
    case CommandLineCommand::Kind::help:
        out(usage());
        return;
    case CommandLineCommand::Kind::listModels:
        listModels(library, out, err);
        return;
    case CommandLineCommand::Kind::listSizes:
        listSizes(out);
        return;
    case CommandLineCommand::Kind::export_: {
        const LineSink warn = [&err](const QString &text) { err(QStringLiteral("警告: ") + text); };
        out(run(command.request, library, QDir::currentPath(), warn));
        return;
    }
    }
}

} // namespace

int runCommandLine(const QStringList &arguments, const BezelLibrary &library, const LineSink &out,
                   const LineSink &err) {
    const QString prefix = QStringLiteral("エラー: ");
    try {
        runCommand(parse(arguments), library, out, err);
        return 0;
    } catch (const CommandLineError &error) {
        err(prefix + error.message());
        if (error.errorCase() == CommandLineError::Case::failure)
            return 1;
        err(QStringLiteral("--help で使い方を表示します"));
        return 2;
    } catch (const Error &error) {
        err(prefix + error.description());
        return 1;
    } catch (const std::exception &error) {
        err(prefix + userDescription(error));
        return 1;
    }
}

namespace {

WrittenExport written(const ExportRequest &request, const BezelLibrary &library,
                      const QString &currentDirectory, const LineSink &warn) {
    // The two decodes are the slowest steps and independent: the screenshot decodes on a second
    // thread while the bezel is chosen by the size the screenshot's header states and decoded here,
    // and the picture is composed and encoded while its rows still arrive.
    // The decode starts first; only a regular file can then be read a second time for its header,
    // a pipe such as /dev/stdin is left to the one decode.
    const ImageFile::Loading loading(request.screenshot);
    const QSize stated =
        QFileInfo(request.screenshot).isFile() ? ImageFile::statedSize(request.screenshot) : QSize();
    ExportPlan plan{request, library, currentDirectory, warn, stated, {}, {}, {}};
    try {
        const QList<BezelModelGroup> groups = libraryGroups(library);
        if (groups.isEmpty())
            fail(QStringLiteral("ベゼルが登録されていません。アプリでベゼルを取り込んでください"));
        plan.group = selectGroup(request.model, groups);
        if (stated.isValid()) {
            plan.selection = selectBezel(*plan.group, request, stated);
            plan.early = loadEarly(library, *plan.selection);
        }
    } catch (...) {
        // An unreadable screenshot is still the first failure reported.
        wholeScreenshot(loading, request.screenshot);
        throw;
    }
    PngDecoder::prepare();
    const QImage screenshot = screenshotFrom(loading.picture(), request.screenshot);
    try {
        return exportScreenshot(plan, screenshot, &loading.rows());
    } catch (const ArrivingRows::Failed &) {
    }
    // The fast decode gave up part way: the file is Qt's reader's to judge, and the export is made
    // again from what it reads, as if the fast decode had refused the file at once.
    return exportScreenshot(plan, screenshotFrom(loading.judged(), request.screenshot), nullptr);
}

} // namespace

QString run(const ExportRequest &request, const BezelLibrary &library, const QString &currentDirectory,
            const LineSink &warn) {
    // The pictures the export took are handed back as written() returns, while its file syncs.
    WrittenExport exported = written(request, library, currentDirectory, warn);
    try {
        exported.commit.get();
    } catch (const ImageFileError &) {
        failToWrite(exported.path);
    }
    return exported.path;
}

BezelModelGroup selectGroup(const std::optional<QString> &model, const QList<BezelModelGroup> &groups) {
    const QString names = modelNames(groups).join(QStringLiteral("、"));
    if (!model || model->isEmpty()) {
        if (groups.size() == 1)
            return groups.first();
        fail(QStringLiteral("--model が必要です。登録済みの機種: ") + names);
    }
    for (const BezelModelGroup &group : groups)
        if (Text::equalIgnoringCase(group.model, *model))
            return group;
    QList<BezelModelGroup> matches;
    for (const BezelModelGroup &group : groups)
        if (Text::containsIgnoringCase(group.model, *model))
            matches.append(group);
    if (matches.size() == 1)
        return matches.first();
    if (matches.size() > 1)
        fail(QStringLiteral("機種「") + *model + QStringLiteral("」に複数が該当します: ") +
             modelNames(matches).join(QStringLiteral("、")));
    fail(QStringLiteral("機種「") + *model + QStringLiteral("」が見つかりません。登録済みの機種: ") + names);
}

BezelSelection selectBezel(const BezelModelGroup &group, const ExportRequest &request, QSize screenshotSize) {
    const std::optional<QString> variant = chosenVariant(group, request.variant);
    const std::optional<QString> color = chosenColor(group, request, variant);
    if (!request.orientation)
        return group.bestSelection(screenshotSize.width(), screenshotSize.height(), color, variant);
    const QList<BezelOrientation> available = group.orientations(variant);
    if (!group.allowsRotation() && !available.contains(*request.orientation))
        fail(group.model + QStringLiteral(" は向きが固定です（") +
             rawValues(available).join(QStringLiteral("、")) + QStringLiteral("）"));
    return group.selection(*request.orientation, color, variant);
}

ExportRequest::Canvas resolvedCanvas(const ExportRequest::Canvas &canvas, const Bezel &bezel) {
    for (const AppStoreSize &size : AppStoreSize::all()) {
        const bool turnable =
            size.family == AppStoreSize::Family::iPhone || size.family == AppStoreSize::Family::iPad;
        const bool samePair = (size.width == canvas.width && size.height == canvas.height) ||
                              (size.width == canvas.height && size.height == canvas.width);
        if (turnable && samePair && size.width != size.height)
            return size.canvas(bezel.effectiveOrientation());
    }
    return canvas;
}

QString defaultFileName(const QString &screenshotPath, const Bezel &bezel,
                        const std::optional<ExportRequest::Canvas> &canvas) {
    QString base = QFileInfo(screenshotPath).fileName();
    // Only the last extension goes; a leading dot marks a hidden name, not an extension.
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot > 0)
        base.truncate(dot);
    return ExportNaming::fileName(base, bezel.modelName(), canvas);
}

QStringList uniqued(const QStringList &texts) {
    QStringList result;
    for (const QString &text : texts)
        if (std::none_of(result.cbegin(), result.cend(),
                         [&](const QString &kept) { return Text::equal(kept, text); }))
            result.append(text);
    return result;
}

} // namespace HeadlessExport
