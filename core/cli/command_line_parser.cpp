// SPDX-License-Identifier: MIT
#include "cli/command_line_parser.h"

#include "file_system.h"
#include "text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace HeadlessExport {

namespace {

// Turns the process arguments into one command in stages. argumentsFrom decodes the raw bytes,
// readOptions sorts the text into values and switches using the lists below, and parse picks the
// command, reading option values in detail only for an export. Nothing is kept between calls: an
// Options object carries the result from stage to stage, and bad input leaves any stage by an
// exception through failUsage. Bytes that are not UTF-8 travel as unpaired surrogates until
// pathArgument refuses them in a path.
const QStringList valueOptions = {
    QStringLiteral("--export"),      QStringLiteral("--output"),     QStringLiteral("--model"),
    QStringLiteral("--orientation"), QStringLiteral("--color"),      QStringLiteral("--variant"),
    QStringLiteral("--size"),        QStringLiteral("--background"),
};
const QStringList switches = {
    QStringLiteral("--fill"),       QStringLiteral("--list-models"),
    QStringLiteral("--list-sizes"), QStringLiteral("--help"),
    QStringLiteral("-h"),
};
const QStringList triggerWords = {
    QStringLiteral("--export"),     QStringLiteral("--list-models"),
    QStringLiteral("--list-sizes"), QStringLiteral("--help"),
    QStringLiteral("-h"),
};

// The limit is also written out in failSize's message, so the two must change together.
constexpr qint64 maxCanvasSide = 16384;

// Being noreturn lets callers such as parseOrientation end in this call without a return value.
[[noreturn]] void failUsage(const QString &message) {
    throw CommandLineError(CommandLineError::Case::usage, message);
}

[[noreturn]] void failSize(const QString &text) {
    failUsage(QStringLiteral("--size は 幅x高さ（例: 1320x2868、各 16384 以下）で指定してください: ") + text);
}

// An optional sign and one or more digits of the base, nothing else. The magnitude is returned
// apart from the sign so that callers decide what a minus sign may mean.
struct SignedInteger {
    bool negative = false;
    quint64 magnitude = 0;
};

// Reads the digits left to right into the magnitude. An empty text, a lone sign, a digit outside
// the base or a value beyond 64 bits gives nullopt.
std::optional<SignedInteger> readInteger(QStringView text, int base) {
    SignedInteger result;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        result.negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Starting at base makes every character that matches no range fail the test below. In
        // base 16, "g" becomes 16 and is refused the same way.
        int digit = base;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'z')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'Z')
            digit = u - u'A' + 10;
        if (digit >= base)
            return std::nullopt;
        // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. In
        // base 10 with magnitude 1844674407370955161, the digit 5 still fits and gives the largest
        // quint64, while 6 is refused.
        if (result.magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return std::nullopt;
        result.magnitude = result.magnitude * quint64(base) + quint64(digit);
    }
    return result;
}

// A finite number in the C locale's decimal or exponent notation, the whole text and nothing else.
std::optional<double> readFiniteDouble(const QString &text) {
    // toDouble skips surrounding white space by itself; a piece with any is not a number here.
    if (text.isEmpty() || text.trimmed() != text)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Added to a byte from 0x80 to 0xFF, this gives a low surrogate: 0xE9 becomes U+DCE9.
// readableArgument subtracts it again.
constexpr char16_t escapedByteBase = 0xDC00;

// ASCII bytes stay as they are, so option names and "=" are still recognised in an argument whose
// value is not UTF-8.
QString escapedArgument(const QByteArray &bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // pass the ASCII test.
        const auto value = static_cast<unsigned char>(byte);
        text.append(value < 0x80 ? QChar(char16_t(value)) : QChar(char16_t(escapedByteBase + value)));
    }
    return text;
}

QString decodedArgument(const QByteArray &bytes) {
    // The flag keeps a leading byte order mark as a character instead of dropping it, so a name
    // that begins with one stays the same name.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? escapedArgument(bytes) : text;
}

// The argument as the terminal would show it, with a replacement character for each byte that is
// not UTF-8.
QString readableArgument(const QString &argument) {
    // Rebuilds the original bytes, then lets fromUtf8 put in the replacement characters. An
    // escaped argument holds only ASCII and escapes, so going unit by unit splits no surrogate
    // pair.
    QByteArray bytes;
    for (const QChar c : argument) {
        if (c.unicode() >= escapedByteBase + 0x80 && c.unicode() <= escapedByteBase + 0xFF)
            bytes.append(char(c.unicode() - escapedByteBase));
        else
            bytes.append(QString(c).toUtf8());
    }
    return QString::fromUtf8(bytes);
}

// A name that is not UTF-8 cannot be written back under the same bytes, so it is refused rather
// than turned into another file's name.
QString pathArgument(const QString &option, const QString &value) {
    // Fails on the unpaired surrogates that escapedArgument leaves; text decoded from UTF-8 has
    // none.
    if (!QStringView(value).isValidUtf16())
        failUsage(option + QStringLiteral(" のパスが UTF-8 ではありません: ") + readableArgument(value));
    return FileSystem::absolutePath(value);
}

struct Options {
    QHash<QString, QString> values;
    QSet<QString> switches;
};

// Walks the arguments once, skipping the program path. A repeated value option replaces the
// earlier value, and the first unknown name or missing value ends the walk with a usage error.
Options readOptions(const QStringList &arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString name = argument;
        std::optional<QString> inlineValue;
        // Only the first "=" separates, so "--output=a=b.png" gives the name "--output" and the
        // value "a=b.png".
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith(QLatin1String("--")) && equals >= 0) {
            name = argument.left(equals);
            inlineValue = argument.mid(equals + 1);
        }
        if (switches.contains(name)) {
            options.switches.insert(name);
            continue;
        }
        if (!valueOptions.contains(name))
            failUsage(QStringLiteral("不明なオプション: ") + name);
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                failUsage(name + QStringLiteral(" には値が必要です"));
            // The next argument is taken whatever it looks like, so a value may begin with a dash.
            // Advancing i keeps it from being read again as an option.
            inlineValue = arguments.at(++i);
        }
        options.values.insert(name, *inlineValue);
    }
    return options;
}

// Returns nullopt for an option that was not given, while one given as "--model=" yields an empty
// string.
std::optional<QString> value(const Options &options, const QString &name) {
    const auto found = options.values.constFind(name);
    if (found == options.values.constEnd())
        return std::nullopt;
    return *found;
}

BezelOrientation parseOrientation(const QString &text) {
    // fromRawValue is case-sensitive; lowering first lets "Portrait" match.
    if (const auto orientation = BezelOrientation::fromRawValue(text.toLower()))
        return *orientation;
    failUsage(QStringLiteral("--orientation は portrait か landscape です: ") + text);
}

// The options are examined in a fixed order, whatever their order on the command line, so with
// several bad values the first one checked here is reported.
ExportRequest parseExport(const Options &options) {
    ExportRequest request;
    const auto screenshot = value(options, QStringLiteral("--export"));
    if (!screenshot || screenshot->isEmpty())
        failUsage(QStringLiteral("--export <スクショ> が必要です"));
    request.screenshot = pathArgument(QStringLiteral("--export"), *screenshot);
    if (const auto output = value(options, QStringLiteral("--output")))
        request.output = pathArgument(QStringLiteral("--output"), *output);
    request.model = value(options, QStringLiteral("--model"));
    request.color = value(options, QStringLiteral("--color"));
    request.variant = value(options, QStringLiteral("--variant"));
    request.fill = options.switches.contains(QStringLiteral("--fill"));
    if (const auto orientation = value(options, QStringLiteral("--orientation")))
        request.orientation = parseOrientation(*orientation);
    if (const auto size = value(options, QStringLiteral("--size")))
        request.canvas = parseSize(*size);
    if (const auto background = value(options, QStringLiteral("--background")))
        request.background = parseBackground(*background);
    if (request.output) {
        const QFileInfo output(*request.output);
        // The suffix is the text after the last dot, compared in lower case, so "shot.PNG" passes
        // and a name without an extension is refused.
        if (output.suffix().toLower() != QLatin1String("png"))
            failUsage(QStringLiteral("--output は .png のパスを指定してください: ") + output.fileName());
    }
    return request;
}

} // namespace

const QString &usage() {
    static const QString text =
        QStringList{
            QStringLiteral("使い方: Shotmount --export <スクショ> [オプション]"),
            QStringLiteral("        Shotmount --list-models | --list-sizes | --help"),
            QString(),
            QStringLiteral("--export <path>        スクショ（PNG / "
                           "JPEG）を指定すると、画面を開かずに書き出して終了します"),
            QStringLiteral(
                "--output <path>        出力先の PNG（既に有れば上書き）。省略時はカレントフォルダに "
                "{元名}_{機種名}[_WxH].png"),
            QStringLiteral(
                "--model <name>         機種名（--list-models で確認）。登録が 1 機種だけなら省略可"),
            QStringLiteral("--orientation <o>      portrait | landscape。省略時はスクショの縦横比に近い向き。"
                           "その向きのベゼルが未登録なら、逆向きを回転して使います"),
            QStringLiteral("--color <name>         フレームの色。省略時は先頭の色"),
            QStringLiteral(
                "--variant <name>       画面の形態（iPhone Duo の \"Inner Open\" | \"Outer Closed\" | "
                "\"Outer Open\"）。省略時は先頭の形態"),
            QStringLiteral(
                "--size <WxH>           書き出しサイズ（例: 1320x2868）。App Store の iPhone / iPad "
                "サイズは、ベゼルの向きに合わせて縦横が決まります。"),
            QStringLiteral("                       省略時はベゼル PNG "
                           "の元サイズ。指定すると不透明（アルファ無し）の PNG "
                           "になります"),
            QStringLiteral(
                "--fill                 スクショを画面領域いっぱいに埋める（省略時は全体が収まる大きさ）"),
            QStringLiteral(
                "--background <spec>    transparent（既定）| #RRGGBB | gradient:#RRGGBB,#RRGGBB[,角度]"),
            QStringLiteral("                       --size 指定時、transparent の余白は白で埋まります"),
            QString(),
            QStringLiteral("終了コード: 0 = 成功、1 = 失敗、2 = 引数の誤り。成功時は出力パスを標準出力に 1 "
                           "行で表示します。"),
        }
            .join(u'\n');
    return text;
}

QStringList argumentsFrom(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodedArgument(QByteArray(argv[i])));
    return arguments;
}

bool isCommandLineInvocation(const QStringList &arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (triggerWords.contains(arguments.at(i)))
            return true;
    return false;
}

CommandLineCommand parse(const QStringList &arguments) {
    // Every argument is checked before any is acted on, so a typo is reported even next to --help.
    const Options options = readOptions(arguments);
    // The order of these tests is the precedence: help wins over --list-models, that over
    // --list-sizes, and an export comes last.
    if (options.switches.contains(QStringLiteral("--help")) ||
        options.switches.contains(QStringLiteral("-h")))
        return CommandLineCommand::help();
    if (options.switches.contains(QStringLiteral("--list-models")))
        return CommandLineCommand::listModels();
    if (options.switches.contains(QStringLiteral("--list-sizes")))
        return CommandLineCommand::listSizes();
    // Reached also when no listing or help switch was given, in which case a missing --export
    // becomes a usage error in parseExport.
    return CommandLineCommand::exportImage(parseExport(options));
}

ExportRequest::Canvas parseSize(const QString &text) {
    // Lowering and replacing make "1320X2868" and "1320×2868" equal to "1320x2868". Empty pieces
    // are kept, so "1320x" still splits in two and its empty side is refused by readInteger.
    const QStringList pieces = text.toLower().replace(u'×', u'x').split(u'x');
    if (pieces.size() != 2)
        failSize(text);
    const auto side = [&](const QString &piece) {
        const auto integer = readInteger(piece, 10);
        if (!integer || integer->negative || integer->magnitude < 1 ||
            integer->magnitude > quint64(maxCanvasSide))
            failSize(text);
        return qint64(integer->magnitude);
    };
    const qint64 width = side(pieces.at(0));
    return {width, side(pieces.at(1))};
}

BackgroundStyle parseBackground(const QString &text) {
    // Used only to recognise the keywords; colours and messages use the text as typed.
    const QString lower = text.toLower();
    if (lower == QLatin1String("transparent"))
        return BackgroundStyle::transparent();
    const QLatin1String gradientPrefix("gradient:");
    if (!lower.startsWith(gradientPrefix))
        return BackgroundStyle::solid(parseHexColor(text));
    // Empty parts are dropped before counting, so a trailing comma after two colours still leaves
    // two pieces and the default angle.
    const QStringList pieces = text.mid(gradientPrefix.size()).split(u',', Qt::SkipEmptyParts);
    double angle = 90;
    if (pieces.size() == 3) {
        // Any finite number is accepted, with no range check here. The angle is read before the
        // colours, so it is reported first when both are bad.
        const auto read = readFiniteDouble(pieces.at(2));
        if (!read)
            failUsage(QStringLiteral("グラデーションの角度が数値ではありません: ") + pieces.at(2));
        angle = *read;
    } else if (pieces.size() != 2) {
        failUsage(QStringLiteral("グラデーションは gradient:#RRGGBB,#RRGGBB[,角度] の形式です: ") + text);
    }
    const RGBAColor start = parseHexColor(pieces.at(0));
    const RGBAColor end = parseHexColor(pieces.at(1));
    return BackgroundStyle::gradient(start, end, angle);
}

RGBAColor parseHexColor(const QString &text) {
    QString digits = Text::trimmed(text);
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // The length is judged once the "#" is gone and also picks the layout below. Short forms such
    // as "#FFF" are refused.
    const auto integer = (digits.size() == 6 || digits.size() == 8) ? readInteger(digits, 16) : std::nullopt;
    if (!integer || (integer->negative && integer->magnitude != 0))
        failUsage(QStringLiteral("色は #RRGGBB（または #RRGGBBAA）で指定してください: ") + text);
    const quint64 v = integer->magnitude;
    // Shifts one byte down and scales it to 0 to 1. For "#FF8000", shift 16 gives 255 / 255 = 1,
    // shift 8 gives 128 / 255, about 0.502, and shift 0 gives 0.
    const auto channel = [v](int shift) { return double((v >> shift) & 255) / 255; };
    if (digits.size() == 6)
        return {channel(16), channel(8), channel(0), 1};
    // Two more digits move each colour up by 8 bits and leave alpha in the lowest byte, so
    // "#FF800080" has an alpha of about 0.502.
    return {channel(24), channel(16), channel(8), channel(0)};
}

} // namespace HeadlessExport
