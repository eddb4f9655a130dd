// SPDX-License-Identifier: MIT
#include "json_writer.h"

#include "error.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace JsonWriter {

namespace {

// Turns a JSON value into indented UTF-8 text by recursion over one shared output buffer. write()
// starts writeValue() at depth 0, which picks the writer for the value's type; writeObject() and
// writeArray() call it back at depth + 1 for what they hold. The container adds the indentation
// before an element and the comma or line break after it. A number that is not finite throws out
// of the whole recursion, so no partial text is returned.
void writeValue(QByteArray &out, const QJsonValue &value, int depth);

void indent(QByteArray &out, int depth) {
    out.append(QByteArray(depth * 2, ' '));
}

// Works on UTF-8 bytes, so text outside ASCII passes through unescaped.
void writeString(QByteArray &out, const QString &text) {
    out.append('"');
    for (const char c : text.toUtf8()) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default:
            if (byte < 0x20)
                out.append(QByteArrayLiteral("\\u00") + QByteArray::number(byte, 16).rightJustified(2, '0'));
            else
                out.append(c);
        }
    }
    out.append('"');
}

void writeNumber(QByteArray &out, double number) {
    if (!std::isfinite(number))
        throw JsonError(QStringLiteral("JSON に書けない数値です（NaN または無限大）"));
    // Whole doubles up to 2^53 are exact integers and are written without a fraction or exponent.
    if (number == std::floor(number) && std::fabs(number) <= 9007199254740992.0) {
        // The bound of 2^53 keeps the cast within qint64; 3.0 gives 3, and -0.0 gives 0 without
        // its sign.
        out.append(QByteArray::number(static_cast<qint64>(number)));
        return;
    }
    out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void writeObject(QByteArray &out, const QJsonObject &object, int depth) {
    if (object.isEmpty()) {
        out.append("{}");
        return;
    }
    // U+FF5E must come before U+1F600, yet in UTF-16 the latter starts with the smaller unit
    // 0xD83D and would come first.
    QStringList keys = object.keys();
    // QString's operator< compares UTF-16 units; sort by code point so astral characters order right.
    std::sort(keys.begin(), keys.end(),
              [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    out.append("{\n");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        indent(out, depth + 1);
        writeString(out, keys.at(i));
        out.append(" : ");
        writeValue(out, object.value(keys.at(i)), depth + 1);
        out.append(i + 1 < keys.size() ? ",\n" : "\n");
    }
    // The value's own depth, not depth + 1, lines the brace up with the line the object began on.
    indent(out, depth);
    out.append('}');
}

void writeArray(QByteArray &out, const QJsonArray &array, int depth) {
    if (array.isEmpty()) {
        out.append("[]");
        return;
    }
    out.append("[\n");
    for (qsizetype i = 0; i < array.size(); ++i) {
        indent(out, depth + 1);
        writeValue(out, array.at(i), depth + 1);
        out.append(i + 1 < array.size() ? ",\n" : "\n");
    }
    indent(out, depth);
    out.append(']');
}

void writeValue(QByteArray &out, const QJsonValue &value, int depth) {
    switch (value.type()) {
    // JSON has no undefined, so it is written as null and the text stays valid.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    // 2^53 + 1 is written as 9007199254740993 by the integer path; read as a double it would end
    // in 992.
    case QJsonValue::Double:
        // QJsonValue keeps a 64-bit integer exactly; only its double reading rounds beyond 2^53.
        if (const QCborValue number = QCborValue::fromJsonValue(value); number.isInteger())
            out.append(QByteArray::number(number.toInteger()));
        else
            writeNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray(), depth);
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject(), depth);
        break;
    }
}

} // namespace

QByteArray write(const QJsonValue &value) {
    QByteArray out;
    writeValue(out, value, 0);
    return out;
}

} // namespace JsonWriter
