// SPDX-License-Identifier: MIT
// The real panels offer the files users actually have.
#include "values_printers.h"
#include "window/qt_ui_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The name filters of the panel that open() shows; the panel is cancelled as soon as it is up.
QStringList filtersOfPanel(const std::function<void()> &open) {
    QStringList filters;
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                filters = dialog->nameFilters();
                dialog->reject();
            }
        }
    });
    open();
    return filters;
}

// Whether one of the filters' patterns takes fileName when patterns are matched with case, as
// GTK's native file chooser does.
bool offers(const QStringList &filters, const QString &fileName) {
    for (const QString &filter : filters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        const QStringList patterns = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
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
    const QStringList filters = filtersOfPanel([&] { EXPECT_FALSE(services.chooseScreenshotFile()); });
    ASSERT_FALSE(filters.isEmpty()) << "no panel was shown";
    for (const char *name :
         {"Home.png", "IMG_0001.PNG", "photo.jpg", "DSC_0001.JPG", "scan.jpeg", "SCAN.JPEG"})
        EXPECT_TRUE(offers(filters, QString::fromLatin1(name))) << name << " is not offered";
    EXPECT_FALSE(offers(filters, QStringLiteral("notes.txt")));
}

TEST(QtUiServices, ExportPanelListsUpperCasePNGs) {
    QtUiServices services;
    const QStringList filters = filtersOfPanel(
        [&] { EXPECT_FALSE(services.chooseExportFile(QStringLiteral("Home.png"), std::nullopt)); });
    ASSERT_FALSE(filters.isEmpty()) << "no panel was shown";
    EXPECT_TRUE(offers(filters, QStringLiteral("IMG_0001.PNG")));
    EXPECT_FALSE(offers(filters, QStringLiteral("photo.jpg")));
}

} // namespace
