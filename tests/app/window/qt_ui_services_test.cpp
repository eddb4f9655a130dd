// SPDX-License-Identifier: MIT
// The real panels offer the files users actually have.
#include "values_printers.h"
#include "window/qt_ui_services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The file panel on screen, if any.
QFileDialog *shownPanel() {
    // Qt's list of top-level widgets includes hidden ones, hence the visibility check. The result
    // is null when no panel is up, so callers test it before use.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Shows the folder in the panel once its entries are read, as the completions need them.
void showFolder(QFileDialog &dialog, const QString &folder) {
    auto *files = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(files, nullptr) << "the panel has no file model";
    // The spy has to listen before the folder is set, or the signal could be missed.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder);
    // The model may report other folders first, so this waits until the signal has carried this
    // folder's absolute path. A wait that times out fails the test instead of looping on.
    while (!loaded.contains({QDir(folder).absolutePath()}))
        ASSERT_TRUE(loaded.wait()) << "the panel never read " << folder.toStdString();
}

// The name filters of the panel that open() shows; the panel is cancelled as soon as it is up.
QStringList filtersOfPanel(const std::function<void()> &open) {
    QStringList filters;
    // Queued before open() because that call blocks in the panel's own event loop, which is where
    // the timer fires. If no panel is visible then, the list stays empty, and callers take that as
    // "no panel was shown".
    QTimer::singleShot(0, [&] {
        if (QFileDialog *dialog = shownPanel()) {
            filters = dialog->nameFilters();
            dialog->reject();
        }
    });
    open();
    return filters;
}

// Whether one of the filters' patterns takes fileName when patterns are matched with case, as
// GTK's native file chooser does.
bool offers(const QStringList &filters, const QString &fileName) {
    for (const QString &filter : filters) {
        // Searching from the end skips parentheses in the description: "Images (*.png *.PNG)"
        // yields "*.png *.PNG", then two patterns. A filter without parentheses gives -1 twice, so
        // mid(0, -1) keeps the whole text as patterns.
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        const QStringList patterns = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        // The converted wildcard is anchored, so it must match the whole name, and
        // QRegularExpression is case-sensitive by default: "*.png" takes Home.png but not
        // IMG_0001.PNG.
        for (const QString &pattern : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                    .match(fileName)
                    .hasMatch())
                return true;
    }
    return false;
}

TEST(QtUiServices, ScreenshotPanelOffersUpperCaseExtensions) {
    QtUiServices services;
    const QStringList filters =
        filtersOfPanel([&] { EXPECT_FALSE(services.chooseScreenshotFile(std::nullopt)); });
    ASSERT_FALSE(filters.isEmpty()) << "no panel was shown";
    for (const char *name :
         {"Home.png", "IMG_0001.PNG", "photo.jpg", "DSC_0001.JPG", "scan.jpeg", "SCAN.JPEG"})
        EXPECT_TRUE(offers(filters, QString::fromLatin1(name))) << name << " is not offered";
    // Rules out a catch-all pattern such as "*", which would satisfy the checks above without
    // listing any extension.
    EXPECT_FALSE(offers(filters, QStringLiteral("notes.txt")));
}

TEST(QtUiServices, ScreenshotPanelStartsInTheFolderItIsGiven) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUiServices services;
    QString shown;
    // The folder is read while the panel is still up. Without a panel, shown stays empty and the
    // comparison at the end fails.
    QTimer::singleShot(0, [&] {
        if (QFileDialog *dialog = shownPanel()) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    EXPECT_FALSE(services.chooseScreenshotFile(folder.path()));
    EXPECT_EQ(shown, QDir(folder.path()).absolutePath());
}

// Runs both ways of confirming a folder name in one panel: Return has to leave the panel open
// inside the folder, then the button has to close it with the folder as the result.
TEST(QtUiServices, AddPanelStepsIntoATypedFolderOnReturnAndAddsWhatIsSelectedWithItsButton) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("iPhone 15"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QtUiServices services;
    bool steppedIn = false;
    QTimer::singleShot(0, [&] {
        QFileDialog *dialog = shownPanel();
        ASSERT_NE(dialog, nullptr) << "no panel was shown";
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QPushButton *add = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("追加"))
                add = button;
        if (!name || !add) {
            // The panel has to be closed before failing: FAIL only leaves this lambda, and the
            // call that opened the panel would go on waiting.
            dialog->reject();
            FAIL() << "the panel lacks its name field or its 追加 button";
        }
        dialog->setDirectory(root.path());
        // Setting the text in code does not bring up completions as typing does, so Return goes
        // straight to the field.
        name->setText(QStringLiteral("iPhone 15"));
        QTest::keyClick(name, Qt::Key_Return);
        // Three things together mean "stepped in": the panel is still open, it shows the typed
        // folder, and the field is empty again.
        steppedIn = dialog->isVisible() &&
                    dialog->directory().absolutePath() == QDir(folder).absolutePath() &&
                    name->text().isEmpty();
        // The first half left the panel inside the folder, so it goes back to the parent, where
        // the typed name refers to the folder again.
        dialog->setDirectory(root.path());
        name->setText(QStringLiteral("iPhone 15"));
        add->click();
        // A click that is accepted has already closed the panel; otherwise it is cancelled here so
        // that the blocked call can return and the checks below can report.
        if (dialog->isVisible())
            dialog->reject();
    });
    const QStringList chosen = services.chooseBezelFilesOrFolders(QStringLiteral("説明"));
    EXPECT_TRUE(steppedIn) << "Return on a typed folder should step into it, not add it";
    EXPECT_EQ(chosen, QStringList{QDir(folder).absolutePath()}) << "追加 adds the folder as it stands";
}

// With the name field's completions shown, keys go to their list, which hands them to the field
// past the field's own event filters.
TEST(QtUiServicesKeyboard, AddPanelStepsIntoATypedFolderOnReturnWhileItsCompletionsShow) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("iPhone 15"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QtUiServices services;
    bool completionsShown = false;
    bool steppedIn = false;
    QTimer::singleShot(0, [&] {
        QFileDialog *dialog = shownPanel();
        ASSERT_NE(dialog, nullptr) << "no panel was shown";
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The completer is checked as well, because its popup is used below.
        if (!name || !name->completer()) {
            dialog->reject();
            FAIL() << "the panel lacks its name field or its completions";
        }
        // Completions come from the entries the file model has read, so the folder must be loaded
        // before typing starts.
        showFolder(*dialog, root.path());
        // Sends real key events, since setText would not open the completion list.
        QTest::keyClicks(name, QStringLiteral("iPhone 15"));
        QAbstractItemView *completions = name->completer()->popup();
        completionsShown = completions->isVisible();
        // QTest delivers the key to the widget it is given, so the list is targeted while it is
        // visible, as it would receive the key from a keyboard. If it is not, the field gets the
        // key and the completionsShown check below fails.
        QTest::keyClick(completionsShown ? static_cast<QWidget *>(completions) : name, Qt::Key_Return);
        steppedIn = dialog->isVisible() && dialog->directory().absolutePath() == QDir(folder).absolutePath();
        // Cancelling after stepping in is why the result must be empty; a path in it would mean
        // that Return had added the folder.
        if (dialog->isVisible())
            dialog->reject();
    });
    const QStringList chosen = services.chooseBezelFilesOrFolders(QStringLiteral("説明"));
    EXPECT_TRUE(completionsShown) << "typing the start of a folder's name should offer it";
    EXPECT_TRUE(steppedIn) << "Return on a typed folder should step into it, not add it";
    EXPECT_TRUE(chosen.isEmpty()) << "nothing is added: " << chosen.join(u',').toStdString();
}

// Qt's own panel renames its main button 開く on a folder, which it would step into; this one adds it.
TEST(QtUiServices, AddPanelButtonKeepsItsNameWhenAFolderIsSelectedOrTyped) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("iPhone 15"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QtUiServices services;
    QStringList names;
    QTimer::singleShot(0, [&] {
        QFileDialog *dialog = shownPanel();
        ASSERT_NE(dialog, nullptr) << "no panel was shown";
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Found by its role in the button box and not by its text, because the text is what this
        // test checks.
        QPushButton *add = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!name || !add) {
            dialog->reject();
            FAIL() << "the panel lacks its name field or its main button";
        }
        showFolder(*dialog, root.path());
        // Selecting and typing are separate ways to name a folder, and either could change the
        // button, so the text is recorded after each.
        dialog->selectFile(folder);
        names << add->text();
        name->setText(QStringLiteral("iPhone 15"));
        names << add->text();
        dialog->reject();
    });
    EXPECT_TRUE(services.chooseBezelFilesOrFolders(QStringLiteral("説明")).isEmpty());
    // Joined into one string so that a failure shows both names at once, in order: selected, then
    // typed.
    EXPECT_EQ(names.join(u" / ").toStdString(), "追加 / 追加")
        << "the button's name with a folder selected, then with its name typed";
}

TEST(QtUiServices, ExportPanelListsUpperCasePNGs) {
    QtUiServices services;
    // The panel is cancelled as soon as its filters are read, so the call must return no file even
    // though a name was suggested.
    const QStringList filters = filtersOfPanel(
        [&] { EXPECT_FALSE(services.chooseExportFile(QStringLiteral("Home.png"), std::nullopt)); });
    ASSERT_FALSE(filters.isEmpty()) << "no panel was shown";
    EXPECT_TRUE(offers(filters, QStringLiteral("IMG_0001.PNG")));
    // A JPEG name must be refused, which also shows that the upper-case match above doesn't come
    // from a catch-all pattern.
    EXPECT_FALSE(offers(filters, QStringLiteral("photo.jpg")));
}

} // namespace
