// SPDX-License-Identifier: MIT
#pragma once

#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The text rules every comparison in the program shares: trimming, canonical equality and the
// file-name ordering users know from their file manager.
namespace Text {

// Removes spaces and tabs (not line breaks) at both ends.
QString trimmed(const QString &text);

// Equal when canonically equivalent (compared in NFC); letter case counts.
bool equal(const QString &a, const QString &b);
bool equal(const std::optional<QString> &a, const std::optional<QString> &b);

// Equal when canonically equivalent, ignoring letter case.
bool equalIgnoringCase(const QString &a, const QString &b);

// Whether needle occurs in haystack, canonically and ignoring letter case.
bool containsIgnoringCase(const QString &haystack, const QString &needle);

// Localized file-name order: letter case ignored, digit runs compared by value ("iPhone 9" before
// "iPhone 10"). Negative, zero or positive like strcmp.
int localizedStandardCompare(const QString &a, const QString &b);
// A key whose compare() orders texts as localizedStandardCompare does, worked out once per text
// instead of once per comparison.
QCollatorSortKey localizedStandardKey(const QString &text);

// Sorts items stably by the localized standard order of keyOf(item), each key made only once.
template <typename T, typename KeyOf> void sortLocalized(QList<T> &items, KeyOf keyOf) {
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(localizedStandardKey(keyOf(items.at(i))), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto &key : keys)
        sorted.append(std::move(items[key.second]));
    items = std::move(sorted);
}

} // namespace Text
