// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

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

} // namespace Text
