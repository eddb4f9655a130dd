// SPDX-License-Identifier: MIT
#include "cli/command_line_parser.h"

#include <QDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <variant>
#include <vector>

namespace {

// Puts a program path in front, because parsing skips element 0. Without it the first option of
// each case would be lost.
QStringList arguments(const QStringList &options) {
    return QStringList{QStringLiteral("/usr/bin/shotmount")} + options;
}

// A name that is already absolute comes back unchanged, which is why the cases with /abs/ paths
// can use this helper as well.
QString inCurrentDirectory(const QString &name) {
    return QDir::current().absoluteFilePath(name);
}

// The request expected from --export alone: a screenshot path, with everything else at its
// default.
ExportRequest exportOf(const QString &screenshot) {
    ExportRequest request;
    request.screenshot = inCurrentDirectory(screenshot);
    return request;
}

// Turns bytes into the 0 to 1 range that RGBAColor holds: 255 gives 1 and 128 gives about 0.502.
// The parsed colours are compared with these quotients for equality.
RGBAColor rgba(int r, int g, int b, int a = 255) {
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

// Used in failure messages; std::to_string prints six decimals, so half-transparent red ends in
// 0.501961.
std::string describe(const RGBAColor &c) {
    return "rgba(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

std::string describe(const BackgroundStyle &style) {
    if (std::holds_alternative<BackgroundStyle::Transparent>(style.value))
        return "transparent";
    if (const auto *solid = std::get_if<BackgroundStyle::Solid>(&style.value))
        return "solid " + describe(solid->color);
    // With the other two kinds ruled out this must be a gradient; std::get would throw if it were
    // not.
    const auto &gradient = std::get<BackgroundStyle::Gradient>(style.value);
    return "gradient " + describe(gradient.start) + " -> " + describe(gradient.end) + " at " +
           std::to_string(gradient.angleDegrees);
}

// The usage message of a parse that is expected to fail, or a note that it did not fail.
std::string usageMessage(const std::function<void()> &parse) {
    try {
        parse();
    } catch (const CommandLineError &error) {
        // A CommandLineError of another kind gets a prefix, so the right words under the wrong
        // kind of error still fail the comparison. Any other exception passes through and fails
        // the test.
        if (error.errorCase() != CommandLineError::Case::usage)
            return "(a failure instead of a usage error) " + error.message().toStdString();
        return error.message().toStdString();
    }
    // None of the expected messages looks like this, so a parse that wrongly succeeds shows up as
    // a mismatch.
    return "(no error)";
}

} // namespace

// This check decides whether arguments belong to the command line at all, before they are parsed.
// It looks for whole words and minds the case: --export=a.png and --HELP do not count, while
// --list-models counts behind other options. An unknown argument is no error at this stage.
TEST(CommandLineInvocation, OnlyAnExactTriggerWordAfterTheProgramPathStartsTheCommandLine) {
    const struct {
        QStringList arguments;
        bool expected;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("--help")}, false}, // element 0 is the program path
        {arguments({}), false},
        {arguments({QStringLiteral("--model"), QStringLiteral("X")}), false},
        {arguments({QStringLiteral("--export=a.png")}), false},
        {arguments({QStringLiteral("--HELP")}), false},
        {arguments({QStringLiteral("-psn_0_1234")}), false},
        {arguments({QStringLiteral("--export"), QStringLiteral("a.png")}), true},
        {arguments({QStringLiteral("--model"), QStringLiteral("X"), QStringLiteral("--list-models")}), true},
        {arguments({QStringLiteral("--list-sizes")}), true},
        {arguments({QStringLiteral("--help=1"), QStringLiteral("-h")}), true},
        {arguments({QStringLiteral("--help=1")}), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeadlessExport::isCommandLineInvocation(c.arguments), c.expected)
            << c.arguments.join(u' ').toStdString();
}

// When several commands are named, help wins over --list-models, which wins over --list-sizes, and
// all three win over --export. The order of the arguments makes no difference. Unlike the trigger
// check, parsing accepts a flag with a value attached, so --help=1 still means help.
TEST(CommandLineParse, ChoosesTheCommand) {
    using Kind = CommandLineCommand::Kind;
    const struct {
        QStringList options;
        Kind expected;
    } cases[] = {
        {{QStringLiteral("--help")}, Kind::help},
        {{QStringLiteral("-h")}, Kind::help},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--model"), QStringLiteral("X"),
          QStringLiteral("--help")},
         Kind::help},
        {{QStringLiteral("--help=1"), QStringLiteral("--export"), QStringLiteral("a.png")}, Kind::help},
        {{QStringLiteral("--list-models"), QStringLiteral("--list-sizes")}, Kind::listModels},
        {{QStringLiteral("--list-sizes"), QStringLiteral("--help")}, Kind::help},
        {{QStringLiteral("--list-sizes")}, Kind::listSizes},
        {{QStringLiteral("--list-sizes=yes"), QStringLiteral("--list-sizes")}, Kind::listSizes},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--list-models")},
         Kind::listModels},
    };
    // The kinds are cast to int so that a failure prints plain numbers.
    for (const auto &c : cases)
        EXPECT_EQ(int(HeadlessExport::parse(arguments(c.options)).kind), int(c.expected))
            << c.options.join(u' ').toStdString();
}

TEST(CommandLineParse, ReadsTheExportRequest) {
    // Builds an expected request from the defaults plus one change, so each case spells out only
    // what its options should alter.
    const auto with = [](const QString &screenshot, const std::function<void(ExportRequest &)> &change) {
        ExportRequest request = exportOf(screenshot);
        change(request);
        return request;
    };
    // The cases fix several reading rules. A repeated option keeps its last value, so A then B
    // gives B. --color= sets an empty colour, which differs from giving none. An option is split
    // at its first equals sign, so --output=b=c.png names the file b=c.png. A flag ignores an
    // attached value, so --fill=no does not undo --fill.
    const struct {
        QStringList options;
        ExportRequest expected;
    } cases[] = {
        {{QStringLiteral("--export"), QStringLiteral("a.png")}, exportOf(QStringLiteral("a.png"))},
        {{QStringLiteral("--export"), QStringLiteral("/abs/shots/s.png")},
         with(QStringLiteral("/abs/shots/s.png"), [](ExportRequest &) {})},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--model"), QStringLiteral("A"),
          QStringLiteral("--model"), QStringLiteral("B")},
         with(QStringLiteral("a.png"), [](ExportRequest &r) { r.model = QStringLiteral("B"); })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--color=")},
         with(QStringLiteral("a.png"), [](ExportRequest &r) { r.color = QString(); })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--output=b=c.png")},
         with(QStringLiteral("a.png"),
              [](ExportRequest &r) { r.output = inCurrentDirectory(QStringLiteral("b=c.png")); })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--output"),
          QStringLiteral("out.PNG")},
         with(QStringLiteral("a.png"),
              [](ExportRequest &r) { r.output = inCurrentDirectory(QStringLiteral("out.PNG")); })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--orientation"),
          QStringLiteral("Landscape")},
         with(QStringLiteral("a.png"),
              [](ExportRequest &r) { r.orientation = BezelOrientation::landscape; })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--orientation=portrait")},
         with(QStringLiteral("a.png"), [](ExportRequest &r) { r.orientation = BezelOrientation::portrait; })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--fill"),
          QStringLiteral("--fill=no")},
         with(QStringLiteral("a.png"), [](ExportRequest &r) { r.fill = true; })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--variant"),
          QStringLiteral("Inner Open"), QStringLiteral("--color"), QStringLiteral("Black")},
         with(QStringLiteral("a.png"),
              [](ExportRequest &r) {
                  // "Inner Open" is a single argument, so its space is part of the value.
                  r.variant = QStringLiteral("Inner Open");
                  r.color = QStringLiteral("Black");
              })},
        {{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--size"),
          QStringLiteral("1320×2868"), QStringLiteral("--background"),
          QStringLiteral("GRADIENT:#ff0000,#0000ff")},
         with(QStringLiteral("a.png"),
              [](ExportRequest &r) {
                  // The multiplication sign × separates width and height just as the letter x
                  // does.
                  r.canvas = ExportRequest::Canvas{1320, 2868};
                  // The keyword may be in capitals, and the angle is 90 when none is given.
                  r.background = BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), 90);
              })},
        // A value option takes the next argument whatever it looks like.
        {{QStringLiteral("--export"), QStringLiteral("--fill")}, exportOf(QStringLiteral("--fill"))},
    };
    for (const auto &c : cases) {
        const CommandLineCommand command = HeadlessExport::parse(arguments(c.options));
        // The whole command is compared, so an option that also changes some other compared field
        // fails here.
        EXPECT_EQ(command, CommandLineCommand::exportImage(c.expected)) << c.options.join(u' ').toStdString();
    }
}

TEST(CommandLineParse, RelativePathsAreTakenFromTheCurrentDirectory) {
    const CommandLineCommand command =
        HeadlessExport::parse(arguments({QStringLiteral("--export"), QStringLiteral("shots/../a.png"),
                                         QStringLiteral("--output"), QStringLiteral("o.png")}));
    // The expected path has no "shots/.." left in it: the parser has to tidy the path, since
    // absoluteFilePath() by itself only joins it to the directory.
    EXPECT_EQ(command.request.screenshot, QDir::current().absoluteFilePath(QStringLiteral("a.png")));
    EXPECT_EQ(command.request.output, QDir::current().absoluteFilePath(QStringLiteral("o.png")));
}

// The parser reports one problem, and these cases fix which one. Unknown options and missing
// values are found while the arguments are read, so they win even over --help. The required
// screenshot and the values are checked after that.
TEST(CommandLineParse, RefusesWrongArgumentsWithTheFirstProblem) {
    // The trailing underscore is needed because export is a C++ keyword.
    const QString export_ = QStringLiteral("--export");
    const QString shot = QStringLiteral("a.png");
    const QString sizeMessage =
        QStringLiteral("--size は 幅x高さ（例: 1320x2868、各 16384 以下）で指定してください: ");
    // The quoted part differs by case. Behind two dashes only the name before the equals sign is
    // given, so --=x is reported as "--", while -x=1 is quoted whole. A wrong output path is named
    // by its last part alone: shots/out becomes "out". An empty screenshot path counts as no
    // screenshot.
    const struct {
        QStringList options;
        QString expected;
    } cases[] = {
        {{export_, shot, QStringLiteral("--model")}, QStringLiteral("--model には値が必要です")},
        {{QStringLiteral("--list-sizes"), export_}, QStringLiteral("--export には値が必要です")},
        {{QStringLiteral("--bogus"), QStringLiteral("--help")}, QStringLiteral("不明なオプション: --bogus")},
        {{QStringLiteral("--help"), QStringLiteral("shot.png")},
         QStringLiteral("不明なオプション: shot.png")},
        {{export_, shot, QStringLiteral("-x=1")}, QStringLiteral("不明なオプション: -x=1")},
        {{QStringLiteral("-h=1")}, QStringLiteral("不明なオプション: -h=1")},
        {{QStringLiteral("--=x"), QStringLiteral("-h")}, QStringLiteral("不明なオプション: --")},
        {{QStringLiteral("--Export"), shot}, QStringLiteral("不明なオプション: --Export")},
        {{QStringLiteral("--model"), QStringLiteral("A")}, QStringLiteral("--export <スクショ> が必要です")},
        {{QStringLiteral("--export=")}, QStringLiteral("--export <スクショ> が必要です")},
        {{export_, QString()}, QStringLiteral("--export <スクショ> が必要です")},
        {{export_, shot, QStringLiteral("--orientation"), QStringLiteral("side")},
         QStringLiteral("--orientation は portrait か landscape です: side")},
        {{export_, shot, QStringLiteral("--orientation=")},
         QStringLiteral("--orientation は portrait か landscape です: ")},
        {{export_, shot, QStringLiteral("--size"), QStringLiteral("-5x5")},
         sizeMessage + QStringLiteral("-5x5")},
        {{export_, shot, QStringLiteral("--background"), QStringLiteral("#fff")},
         QStringLiteral("色は #RRGGBB（または #RRGGBBAA）で指定してください: #fff")},
        {{export_, shot, QStringLiteral("--output"), QStringLiteral("--fill")},
         QStringLiteral("--output は .png のパスを指定してください: --fill")},
        {{export_, shot, QStringLiteral("--output"), QStringLiteral("out.jpg")},
         QStringLiteral("--output は .png のパスを指定してください: out.jpg")},
        {{export_, shot, QStringLiteral("--output"), QStringLiteral("shots/out")},
         QStringLiteral("--output は .png のパスを指定してください: out")},
        // Orientation, size, background and output are checked in that order.
        {{export_, shot, QStringLiteral("--output"), QStringLiteral("out.jpg"), QStringLiteral("--size"),
          QStringLiteral("0x1")},
         sizeMessage + QStringLiteral("0x1")},
        {{export_, shot, QStringLiteral("--output"), QStringLiteral("out.jpg"),
          QStringLiteral("--background"), QStringLiteral("red")},
         QStringLiteral("色は #RRGGBB（または #RRGGBBAA）で指定してください: red")},
        {{export_, shot, QStringLiteral("--background"), QStringLiteral("red"), QStringLiteral("--size"),
          QStringLiteral("1x0")},
         sizeMessage + QStringLiteral("1x0")},
        {{export_, shot, QStringLiteral("--size"), QStringLiteral("1x0"), QStringLiteral("--orientation"),
          QStringLiteral("up")},
         QStringLiteral("--orientation は portrait か landscape です: up")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usageMessage([&] { HeadlessExport::parse(arguments(c.options)); }),
                  c.expected.toStdString())
            << c.options.join(u' ').toStdString();
}

namespace {

// The process arguments as main receives them: byte strings from the system.
QStringList fromBytes(std::initializer_list<const char *> bytes) {
    // The vector supplies the pointer and count that argumentsFrom() takes. It has no closing null
    // pointer, so the count is the only limit.
    const std::vector<const char *> argv(bytes);
    return HeadlessExport::argumentsFrom(int(argv.size()), argv.data());
}

} // namespace

TEST(CommandLineArguments, UTF8ArgumentsAreReadAsTheirTextAndOthersStayTellable) {
    const QStringList read =
        fromBytes({"/usr/bin/shotmount", "--export", "\xe3\x82\xb9\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7.png",
                   "--model", "\xef\xbb\xbfiPhone", "out\xfe.png"});
    // The checks below index into the list, so a wrong length has to stop the test here.
    ASSERT_EQ(read.size(), 6);
    EXPECT_EQ(read.at(2), QStringLiteral("スクショ.png"));
    EXPECT_EQ(read.at(4), QStringLiteral("\uFEFFiPhone")) << "a leading byte-order mark is part of the name";
    // The byte 0xfe cannot occur in UTF-8. The decoded string is left as invalid UTF-16 on
    // purpose: that is how parsing can later tell such a path from real text.
    EXPECT_FALSE(QStringView(read.at(5)).isValidUtf16()) << "a name that is not UTF-8 looks like text";
    // QString::fromUtf8() would put the replacement character U+FFFD there, and the name would
    // then be valid text that happens to name another file.
    EXPECT_NE(read.at(5), QString::fromUtf8("out\xfe.png"));
}

TEST(CommandLineParse, RefusesPathsThatAreNotUTF8NamingTheOption) {
    // In the second case both paths are broken and --output stands first, yet the message names
    // --export, so the screenshot path is checked before the output path. Messages show each
    // undecodable byte sequence as U+FFFD.
    const struct {
        std::vector<const char *> argv;
        QString expected;
    } cases[] = {
        {{"shotmount", "--export", "a.png", "--output", "out\xfe.png"},
         QStringLiteral("--output のパスが UTF-8 ではありません: out\uFFFD.png")},
        {{"shotmount", "--output=\xff\xfe.png", "--export", "\xe6\x97\xa5\x80.png"},
         QStringLiteral("--export のパスが UTF-8 ではありません: 日\uFFFD.png")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usageMessage([&] {
                      // The raw bytes go through argumentsFrom() first, because the mark it leaves
                      // on undecodable text is what parse() looks for.
                      HeadlessExport::parse(HeadlessExport::argumentsFrom(int(c.argv.size()), c.argv.data()));
                  }),
                  c.expected.toStdString());
    // Only paths name files; another value that is not UTF-8 simply matches nothing later on.
    const CommandLineCommand command =
        HeadlessExport::parse(fromBytes({"shotmount", "--export", "a.png", "--model", "\xff"}));
    EXPECT_EQ(command.request.screenshot, inCurrentDirectory(QStringLiteral("a.png")));
}

TEST(CommandLineParse, ReadsSizes) {
    // A size is two decimal numbers from 1 to 16384 around one separator: x, X or ×. A leading
    // plus and leading zeros are allowed, so +5x5 is 5 by 5 and 007x08 is 7 by 8. 0x100 is not
    // read as hexadecimal; it is a width of 0 and refused. Spaces, a third number and full-width
    // digits are refused, as is a number too large for an integer.
    const struct {
        QString text;
        std::optional<ExportRequest::Canvas> expected;
    } cases[] = {
        {QStringLiteral("1320x2868"), ExportRequest::Canvas{1320, 2868}},
        {QStringLiteral("1320X2868"), ExportRequest::Canvas{1320, 2868}},
        {QStringLiteral("1320×2868"), ExportRequest::Canvas{1320, 2868}},
        {QStringLiteral("16384x16384"), ExportRequest::Canvas{16384, 16384}},
        {QStringLiteral("1x1"), ExportRequest::Canvas{1, 1}},
        {QStringLiteral("+5x5"), ExportRequest::Canvas{5, 5}},
        {QStringLiteral("007x08"), ExportRequest::Canvas{7, 8}},
        {QStringLiteral("1320 x 2868"), std::nullopt},
        {QStringLiteral(" 1320x2868"), std::nullopt},
        {QStringLiteral("x2868"), std::nullopt},
        {QStringLiteral("1320x"), std::nullopt},
        {QStringLiteral("1320x2868x1"), std::nullopt},
        {QStringLiteral("1320xx2868"), std::nullopt},
        {QStringLiteral("1320*2868"), std::nullopt},
        {QStringLiteral("0x100"), std::nullopt},
        {QStringLiteral("16385x100"), std::nullopt},
        {QStringLiteral("16385x1"), std::nullopt},
        {QStringLiteral("-5x5"), std::nullopt},
        {QStringLiteral("-0x5"), std::nullopt},
        {QStringLiteral("+x5"), std::nullopt},
        {QStringLiteral("5x+-5"), std::nullopt},
        {QStringLiteral("1.5x5"), std::nullopt},
        {QStringLiteral("0x10x10"), std::nullopt},
        {QStringLiteral("５x5"), std::nullopt}, // full-width digit
        {QStringLiteral("99999999999999999999999x1"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        if (c.expected) {
            EXPECT_EQ(HeadlessExport::parseSize(c.text), *c.expected) << c.text.toStdString();
            // An accepted size has no message to check, so the rest of the loop body is for
            // refused texts.
            continue;
        }
        // The refused text is quoted exactly as given, spaces included, and an empty text leaves
        // nothing after the colon.
        EXPECT_EQ(
            usageMessage([&] { HeadlessExport::parseSize(c.text); }),
            QString(QStringLiteral("--size は 幅x高さ（例: 1320x2868、各 16384 以下）で指定してください: ") +
                    c.text)
                .toStdString());
    }
}

TEST(CommandLineParse, ReadsBackgrounds) {
    // Shared by the cases that spell the same gradient differently; 90 is the angle used when the
    // text has none.
    const BackgroundStyle redToBlue = BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), 90);
    // Empty pieces between commas are dropped, so a doubled or trailing comma does no harm, and
    // spaces around a colour are trimmed. Angles may have a sign, a fraction or an exponent:
    // -1.5e2 is -150. They are not reduced to one turn, so 720 stays 720. Text with no keyword is
    // a single colour: 80FF0000 has eight digits, so the last two are the alpha and the result is
    // rgba(128, 255, 0, 0).
    const struct {
        QString text;
        BackgroundStyle expected;
    } cases[] = {
        {QStringLiteral("transparent"), BackgroundStyle::transparent()},
        {QStringLiteral("Transparent"), BackgroundStyle::transparent()},
        {QStringLiteral("GRADIENT:#ff0000,#0000ff"), redToBlue},
        {QStringLiteral("gradient:#ff0000,,#0000ff"), redToBlue},
        {QStringLiteral("gradient:,#ff0000,#0000ff,"), redToBlue},
        {QStringLiteral("gradient: #ff0000 ,#0000ff"), redToBlue},
        {QStringLiteral("gradient:#ff0000,#0000ff,45"),
         BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), 45)},
        {QStringLiteral("gradient:#ff0000,#0000ff,-1.5e2"),
         BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), -150)},
        {QStringLiteral("gradient:#ff0000,#0000ff,+720"),
         BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), 720)},
        {QStringLiteral("gradient:#ff0000,#0000ff,.5"),
         BackgroundStyle::gradient(rgba(255, 0, 0), rgba(0, 0, 255), 0.5)},
        {QStringLiteral("80FF0000"), BackgroundStyle::solid(rgba(128, 255, 0, 0))},
        {QStringLiteral("#ff000080"), BackgroundStyle::solid(rgba(255, 0, 0, 128))},
        {QStringLiteral("\t#00ff00 "), BackgroundStyle::solid(rgba(0, 255, 0))},
    };
    for (const auto &c : cases) {
        const BackgroundStyle parsed = HeadlessExport::parseBackground(c.text);
        // describe() spells out the parsed style, since the input text alone would not show what
        // went wrong.
        EXPECT_EQ(parsed, c.expected) << c.text.toStdString() << " gave " << describe(parsed);
    }
}

TEST(CommandLineParse, RefusesBadBackgroundsNamingTheFirstBadPiece) {
    const QString angle = QStringLiteral("グラデーションの角度が数値ではありません: ");
    const QString form = QStringLiteral("グラデーションは gradient:#RRGGBB,#RRGGBB[,角度] の形式です: ");
    const QString color = QStringLiteral("色は #RRGGBB（または #RRGGBBAA）で指定してください: ");
    // The number of pieces is checked first, then the angle, then the start colour and the end
    // colour. With #zz0000,#yy0000,x the message therefore names x although both colours are bad
    // too. Unlike colours, an angle is not trimmed, so " 45" and "45 " are refused. A message
    // about the form quotes the whole text, the others only the bad piece.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("gradient:#ff0000, #0000ff, 45"), angle + QStringLiteral(" 45")},
        {QStringLiteral("gradient:#ff0000,#0000ff,45 "), angle + QStringLiteral("45 ")},
        {QStringLiteral("gradient:#ff0000,#0000ff,45deg"), angle + QStringLiteral("45deg")},
        {QStringLiteral("gradient:#ff0000,#0000ff,0x10"), angle + QStringLiteral("0x10")},
        {QStringLiteral("gradient:#zz0000,#yy0000,x"), angle + QStringLiteral("x")},
        {QStringLiteral("gradient:#ff0000"), form + QStringLiteral("gradient:#ff0000")},
        {QStringLiteral("gradient:"), form + QStringLiteral("gradient:")},
        {QStringLiteral("Gradient:a,b,c,d"), form + QStringLiteral("Gradient:a,b,c,d")},
        {QStringLiteral("gradient:#zz,#yy"), color + QStringLiteral("#zz")},
        {QStringLiteral("gradient:#ff0000,#yy"), color + QStringLiteral("#yy")},
        {QStringLiteral("#fff"), color + QStringLiteral("#fff")},
        {QStringLiteral("red"), color + QStringLiteral("red")},
        {QString(), color},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usageMessage([&] { HeadlessExport::parseBackground(c.text); }), c.expected.toStdString());
}

// A gradient angle that reads as "not a number" or "infinity" would reach the drawing code as a
// non-finite angle; it is refused like any other text that is not a number.
TEST(CommandLineParse, RefusesNonFiniteGradientAngles) {
    // These spellings are ones that common number parsers accept. The last two look like ordinary
    // numbers, but their exponents lie beyond the range of a double, roughly 1.8e308, so they
    // would turn into infinity.
    for (const QString &piece :
         {QStringLiteral("nan"), QStringLiteral("NaN"), QStringLiteral("-nan"), QStringLiteral("+NAN"),
          QStringLiteral("inf"), QStringLiteral("-Inf"), QStringLiteral("+INF"), QStringLiteral("infinity"),
          QStringLiteral("-Infinity"), QStringLiteral("1e999"), QStringLiteral("-1e400")}) {
        // Both colours are valid, so the angle is the one piece left to complain about.
        const QString text = QStringLiteral("gradient:#ff0000,#0000ff,") + piece;
        EXPECT_EQ(
            usageMessage([&] { HeadlessExport::parseBackground(text); }),
            QString(QStringLiteral("グラデーションの角度が数値ではありません: ") + piece).toStdString());
    }
}

TEST(CommandLineParse, ReadsHexColors) {
    // After trimming spaces and tabs and removing one #, exactly six or eight characters must
    // remain, and they are read as one hexadecimal number. A sign uses up one of them: +fffff is
    // 0x0fffff, which gives 0f, ff, ff. A minus is accepted only if the value is zero, so -00000
    // is black and -00001 is refused. Eight characters include the alpha, as in ffffff00.
    const struct {
        QString text;
        std::optional<RGBAColor> expected;
    } cases[] = {
        {QStringLiteral("000000"), rgba(0, 0, 0)},
        {QStringLiteral("#FFFFFF"), rgba(255, 255, 255)},
        {QStringLiteral("#12aBcD"), rgba(0x12, 0xab, 0xcd)},
        {QStringLiteral("ffffff00"), rgba(255, 255, 255, 0)},
        {QStringLiteral(" \t#336699\t "), rgba(0x33, 0x66, 0x99)},
        {QStringLiteral("+fffff"), rgba(0x0f, 0xff, 0xff)}, // the sign counts among the six
        {QStringLiteral("-00000"), rgba(0, 0, 0)},
        {QStringLiteral("-0000000"), rgba(0, 0, 0, 0)},
        {QStringLiteral("-00001"), std::nullopt},
        {QStringLiteral("#fff"), std::nullopt},
        {QStringLiteral("fffffff"), std::nullopt},
        {QStringLiteral("fffffffff"), std::nullopt},
        {QStringLiteral("##ffffff"), std::nullopt},
        {QStringLiteral("#ff 00 00"), std::nullopt},
        {QStringLiteral("0xffff"), std::nullopt},
        {QStringLiteral("gggggg"), std::nullopt},
        {QStringLiteral("#ｆｆｆｆｆｆ"), std::nullopt}, // full-width letters
        {QStringLiteral("\n#ffffff"), std::nullopt},     // only spaces and tabs are trimmed
        {QStringLiteral("+-ffff"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        if (c.expected) {
            const RGBAColor parsed = HeadlessExport::parseHexColor(c.text);
            // Exact equality works because the expected channels are the same byte divided by 255.
            EXPECT_EQ(parsed, *c.expected) << c.text.toStdString() << " gave " << describe(parsed);
            continue;
        }
        // The message quotes the text before trimming, so even a leading line break must appear in
        // it.
        EXPECT_EQ(usageMessage([&] { HeadlessExport::parseHexColor(c.text); }),
                  QString(QStringLiteral("色は #RRGGBB（または #RRGGBBAA）で指定してください: ") + c.text)
                      .toStdString());
    }
}

TEST(CommandLineUsage, IsTheExactSixteenLineText) {
    // Adjacent literals are joined by the compiler: a line of the text ends at \n, not at the end
    // of a source line. A change to the usage text has to be made here as well.
    const char *expected =
        "使い方: Shotmount --export <スクショ> [オプション]\n"
        "        Shotmount --list-models | --list-sizes | --help\n"
        "\n"
        "--export <path>        スクショ（PNG / JPEG）を指定すると、画面を開かずに書き出して終了します\n"
        "--output <path>        出力先の PNG（既に有れば上書き）。省略時はカレントフォルダに "
        "{元名}_{機種名}[_WxH].png\n"
        "--model <name>         機種名（--list-models で確認）。登録が 1 機種だけなら省略可\n"
        "--orientation <o>      portrait | landscape。省略時はスクショの縦横比に近い向き。"
        "その向きのベゼルが未登録なら、逆向きを回転して使います\n"
        "--color <name>         フレームの色。省略時は先頭の色\n"
        "--variant <name>       画面の形態（iPhone Duo の \"Inner Open\" | \"Outer Closed\" | "
        "\"Outer Open\"）。省略時は先頭の形態\n"
        "--size <WxH>           書き出しサイズ（例: 1320x2868）。App Store の iPhone / iPad "
        "サイズは、ベゼルの向きに合わせて縦横が決まります。\n"
        "                       省略時はベゼル PNG の元サイズ。指定すると不透明（アルファ無し）の "
        "PNG になります\n"
        "--fill                 スクショを画面領域いっぱいに埋める（省略時は全体が収まる大きさ）\n"
        "--background <spec>    transparent（既定）| #RRGGBB | "
        "gradient:#RRGGBB,#RRGGBB[,角度]\n"
        "                       --size 指定時、transparent の余白は白で埋まります\n"
        "\n"
        "終了コード: 0 = 成功、1 = 失敗、2 = 引数の誤り。成功時は出力パスを標準出力に 1 "
        "行で表示します。";
    // Compared as UTF-8 bytes, so even a different space or dash fails.
    EXPECT_EQ(HeadlessExport::usage().toUtf8().toStdString(), std::string(expected));

    const QStringList lines = HeadlessExport::usage().split(u'\n');
    // The text has no final line break; with one, split() would return an empty seventeenth entry.
    ASSERT_EQ(lines.size(), 16);
    // Indexes 3 to 13 are the option lines and their two continuation lines. The usage lines
    // above, the blank lines and the exit codes below are not in columns.
    for (qsizetype i = 3; i <= 13; ++i) {
        const QString &line = lines.at(i);
        // Indexes count from 0, so 22 is column 23, the gap, and 23 is column 24, where the
        // description starts. An option name long enough to fill the gap fails here.
        EXPECT_EQ(line.at(22), u' ') << "line " << i + 1 << " has no gap before column 24";
        EXPECT_NE(line.at(23), u' ') << "line " << i + 1 << " does not start its text in column 24";
    }
}
