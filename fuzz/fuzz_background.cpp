// SPDX-License-Identifier: MIT
// Colours, gradients and sizes as the command line reads them, and backgrounds in their JSON form.
#include "cli/command_line_parser.h"
#include "compose_settings.h"
#include "error.h"
#include "fuzz_support.h"
#include "json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <variant>

namespace {

bool inUnitRange(const RGBAColor &c) {
    // The range test is written as a negated "inside" so that NaN, for which every comparison is
    // false, is refused as well.
    for (const double component : {c.r, c.g, c.b, c.a})
        if (!(component >= 0 && component <= 1))
            return false;
    return true;
}

// Runs one parser on the input. Returning normally and a usage error with a message are both fine;
// an exception of another type is not caught here and ends the run.
template <typename Parse> void parseText(Parse parse) {
    try {
        parse();
    } catch (const CommandLineError &error) {
        if (error.errorCase() != CommandLineError::Case::usage || error.message().isEmpty())
            Fuzz::broken("a bad value is a usage error with a message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = Fuzz::text(data, size);
    parseText([&] {
        if (!inUnitRange(HeadlessExport::parseHexColor(text)))
            Fuzz::broken("colour components lie in 0…1");
    });
    parseText([&] {
        const BackgroundStyle style = HeadlessExport::parseBackground(text);
        if (const auto *gradient = std::get_if<BackgroundStyle::Gradient>(&style.value);
            gradient && !std::isfinite(gradient->angleDegrees))
            Fuzz::broken("a gradient angle is a finite number");
    });
    // No property of the size is checked, only how the parser fails.
    parseText([&] { HeadlessExport::parseSize(text); });

    ComposeSettings settings;
    try {
        // Bytes that are not a JSON object arrive here as an empty object, so fromJson is
        // exercised with that as well.
        settings = ComposeSettings::fromJson(QJsonDocument::fromJson(Fuzz::bytes(data, size)).object());
    } catch (const JsonError &) {
        // Refusing arbitrary input is a valid outcome; only settings that were accepted go on to
        // the round trip.
        return 0;
    }
    QByteArray written;
    try {
        written = JsonWriter::write(settings.toJson());
    } catch (const JsonError &) {
        return 0; // a value JSON cannot hold is refused, not written
    }
    try {
        if (!(ComposeSettings::fromJson(QJsonDocument::fromJson(written).object()) == settings))
            Fuzz::broken("settings read back as they were written");
    } catch (const JsonError &) {
        // Unlike the two catches above, a refusal here is a failure, since the text came from the
        // program's own writer.
        Fuzz::broken("written settings read again");
    }
    return 0;
}
