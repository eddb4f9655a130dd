// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonValue>

// The one writer of the program's JSON files (bezel sidecars, presets): two-space indentation,
// `"key" : value`, keys in code-point order, integers exactly as they are, whole doubles without a
// fraction and every other number in its shortest round-trip form.
namespace JsonWriter {

// UTF-8 text of value; throws JsonError for a number that is not finite.
QByteArray write(const QJsonValue &value);

} // namespace JsonWriter
