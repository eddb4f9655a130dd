// SPDX-License-Identifier: MIT
#include "window/qt_ui_services.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// GTK's native chooser matches patterns with case, and phones and cameras name their files
// IMG_0001.PNG or DSC_0001.JPG.
const QString screenshotFilter = QStringLiteral("PNG / JPEG 画像 (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)");
const QString pngFilter = QStringLiteral("PNG 画像 (*.png *.PNG)");

// Files and folders in one multiple selection: the main button takes the selection as it stands,
// folders too, where the stock dialog would step into a chosen folder instead of returning it.
// Return on a folder typed in the name field still steps into it, as in any file dialog.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog(QWidget *parent, const QString &caption, const QString &acceptLabel)
        : QFileDialog(parent, caption) {
        // Qt's own dialog, whose name field is at hand (a desktop's chooser returns no folders).
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFiles);
        nameField_ = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        keepAcceptLabel(acceptLabel);
        if (!nameField_)
            return;
        nameField_->installEventFilter(this);
        // While the field's completions show, their list takes the keys and hands them to the
        // field directly, past the field's filters.
        if (QCompleter *completer = nameField_->completer()) {
            completions_ = completer->popup();
            completions_->installEventFilter(this);
        }
    }

    void accept() override {
        if (!selectedFiles().isEmpty())
            QDialog::accept();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const bool typing = watched == nameField_ || watched == completions_;
        if (typing && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterTypedFolder()) {
                if (completions_)
                    completions_->hide();
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Qt names the main button 開く whenever a folder is selected or typed, as its own button would
    // step into it; this one adds the folder, so its label is put back after each of Qt's updates.
    void keepAcceptLabel(const QString &label) {
        const auto relabel = [this, label] { setLabelText(QFileDialog::Accept, label); };
        relabel();
        connect(this, &QFileDialog::currentChanged, this, relabel);
        connect(this, &QFileDialog::directoryEntered, this, relabel);
        if (nameField_)
            connect(nameField_, &QLineEdit::textChanged, this, relabel);
        if (auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView")))
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, relabel);
    }

    // Steps into the one folder typed in the name field; false when something else is typed.
    bool enterTypedFolder() {
        const QStringList typed = selectedFiles();
        if (nameField_->text().trimmed().isEmpty() || typed.size() != 1 || !QFileInfo(typed.first()).isDir())
            return false;
        setDirectory(typed.first());
        nameField_->clear();
        return true;
    }

    QLineEdit *nameField_ = nullptr;
    QAbstractItemView *completions_ = nullptr;
};

} // namespace

std::optional<QString> QtUiServices::chooseScreenshotFile(const std::optional<QString> &startDirectory) {
    const QString path = QFileDialog::getOpenFileName(window_, QStringLiteral("スクリーンショットを開く"),
                                                      startDirectory.value_or(QString()), screenshotFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

QStringList QtUiServices::chooseBezelFilesOrFolders(const QString &message) {
    FileOrFolderDialog dialog(window_, QStringLiteral("ベゼルを追加"), QStringLiteral("追加"));
    dialog.setNameFilter(QStringLiteral("PNG 画像とフォルダ (*.png)"));
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        auto *label = new QLabel(message, &dialog);
        label->setWordWrap(true);
        grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> QtUiServices::chooseExportFile(const QString &fileName,
                                                      const std::optional<QString> &startDirectory) {
    QFileDialog dialog(window_, QStringLiteral("PNG を書き出し"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(pngFilter);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (startDirectory)
        dialog.setDirectory(*startDirectory);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().first();
    // Whatever was typed, the file written is a PNG and is named like one.
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".png");
    return path;
}

const QMimeData *QtUiServices::clipboardContents() {
    return QGuiApplication::clipboard()->mimeData();
}
