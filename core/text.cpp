// SPDX-License-Identifier: MIT
#include "text.h"

#include <QCollator>
#include <QLocale>

namespace Text {

namespace {

QString nfc(const QString &text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Qt's collator ignores numeric mode under the C/POSIX locale, so fall back to a real locale there.
QLocale collationLocale() {
    // Read once per thread, when its collator is first built, so a thread keeps the order it
    // started with.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

QCollator makeCollator() {
    QCollator collator(collationLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Spaces and punctuation count, so names that differ only in them still get a definite order.
    collator.setIgnorePunctuation(false);
    return collator;
}

// A collator is costly to build; each thread keeps one.
const QCollator &threadCollator() {
    thread_local const QCollator collator = makeCollator();
    return collator;
}

} // namespace

QString trimmed(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where begin meets end, so text of blanks alone gives an empty result. For "
    // \tab " begin stops at 2 and end at 4, and mid(2, 2) is "ab".
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool equal(const QString &a, const QString &b) {
    // Identical strings are settled without the cost of normalizing both.
    return a == b || nfc(a) == nfc(b);
}

bool equal(const std::optional<QString> &a, const std::optional<QString> &b) {
    if (a.has_value() != b.has_value())
        return false;
    // Here both are set or both are missing; two missing values are equal, while a missing one
    // never equals an empty string.
    return !a || equal(*a, *b);
}

bool equalIgnoringCase(const QString &a, const QString &b) {
    return nfc(a).compare(nfc(b), Qt::CaseInsensitive) == 0;
}

bool containsIgnoringCase(const QString &haystack, const QString &needle) {
    return nfc(haystack).contains(nfc(needle), Qt::CaseInsensitive);
}

int localizedStandardCompare(const QString &a, const QString &b) {
    return threadCollator().compare(a, b);
}

QCollatorSortKey localizedStandardKey(const QString &text) {
    // Must come from the same collator as localizedStandardCompare, or the two orders would part.
    return threadCollator().sortKey(text);
}

} // namespace Text
