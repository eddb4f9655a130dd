// SPDX-License-Identifier: MIT
// Whole command-line runs inside the test process: a library in a temporary folder, bezels drawn
// in code, the current directory moved to a scratch folder, and every output line collected.
#include "app_store_size.h"
#include "cli/command_line_parser.h"
#include "cli/headless_export.h"
#include "fixtures.h"
#include "image_file.h"
#include "imaging_fixtures.h"
#include "library_fixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The screenshot fill, the two body colours and the marker all differ from one another, so a
// single pixel probe shows which layer ended up at that point of the exported picture.
const QColor screenshotColor(40, 160, 220);
const QColor black(20, 20, 20);
const QColor white(235, 235, 235);
const QColor marker(255, 0, 0);

// A phone or tablet drawn upright: a 241 × 477 body with a 201 × 437 screen (the proportions of a
// 1206 × 2622 screenshot), inside a transparent margin, with a red mark on the body's top-left.
constexpr int margin = 10;
const QSize portraitBody(241, 477);
// The screen leaves 20 pixels of body on each side: 241 - 20 - 201 = 20 across and 477 - 20 - 437
// = 20 down. Six times 201 × 437 is exactly 1206 × 2622, so a screenshot of that size fits without
// an aspect warning.
const QRect portraitScreen(20, 20, 201, 437);

// Grows the canvas by the margin on all four sides, so the 241 × 477 body with a margin of 10
// becomes 261 × 497, a size several tests expect back. The fill is required because a QImage made
// from a size and format starts with undefined pixels, and the format needs an alpha channel for
// the surround to stay transparent.
QImage onTransparent(const QImage &body, int around) {
    QImage image(body.size() + QSize(2 * around, 2 * around), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(around, around, body);
    return image;
}

// Draws the body upright first and turns it afterwards, so the marker turns with it and later
// shows which way a bezel was rotated. The landscape picture is 497 × 261 including the margin.
QImage phone(BezelOrientation orientation, QColor color) {
    QImage body = Fixtures::frame(portraitBody, portraitScreen, 24, 24, 24, 24, color);
    // The mark is a 4 × 4 block covering 2 to 5 on both axes of the body. Once the margin of 10 is
    // added it covers 12 to 15 of the upright picture, which is where the rotation test's probe
    // positions come from.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            body.setPixelColor(x, y, marker);
    if (orientation == BezelOrientation::landscape)
        body = body.transformed(QTransform().rotate(90)); // mark ends top-right
    return onTransparent(body, margin);
}

// A laptop, landscape only: 320 × 220 with a 260 × 160 screen.
QImage laptop() {
    // The screen is 260 × 160, a ratio of 1.625. A 1300 × 800 screenshot has the same ratio and so
    // fits it without a warning.
    return Fixtures::frame(QSize(320, 220), QRect(30, 30, 260, 160), 6, 6, 0, 0, white);
}

BezelMeta meta(const QString &model, const std::optional<QString> &color, BezelOrientation orientation,
               const std::optional<QString> &variant = std::nullopt) {
    return BezelMeta{model, color, orientation, variant};
}

// What one command line produced. The two lists keep the order within each stream, but not how
// lines of one fell between lines of the other. The status starts at -1, which is none of the
// codes 0, 1 and 2 that the tests expect.
struct CommandLineRun {
    int status = -1;
    QStringList out;
    QStringList err;
};

// One argument as the system hands it to the program.
QString systemArgument(const char *bytes) {
    // The array has no closing null pointer, so the count of 1 passed along with it is what bounds
    // the read. Going through argumentsFrom lets a test supply bytes that are not valid UTF-8,
    // which a QString literal could not carry.
    const char *const argv[] = {bytes};
    return HeadlessExport::argumentsFrom(1, argv).first();
}

// Formats a list for failure messages, for example [a | b]. The brackets make an empty list
// visible as [].
std::string lines(const QStringList &list) {
    return QString(u'[' + list.join(QStringLiteral(" | ")) + u']').toStdString();
}

// Each test gets its own library, source folder and working folder. The current directory belongs
// to the whole process, so tests of this fixture must not run at the same time on several threads
// of one process.
class HeadlessExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid() && sources.isValid() && work.isValid());
        // The old directory has to be read before the move, since TearDown returns to it.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        // The path is read back instead of reusing work.path(), because the system may spell it
        // differently, for example with symbolic links resolved. Expected output paths are built
        // from this value and compared as text with what the command prints.
        cwd = QDir::currentPath();
    }
    // Runs before the members are destroyed, so the process has left the working folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    // Writes the picture to the source folder, outside the library's own data folder, and
    // registers it with explicit metadata. The returned Bezel lets a test find the stored image
    // again.
    Bezel addBezel(const QString &fileName, const QImage &image, const BezelMeta &bezelMeta) {
        const QString path = Fixtures::save(image, QDir(sources.path()).filePath(fileName));
        return library.add(path, std::nullopt, bezelMeta);
    }
    // The colour name and the painted body are independent: the name goes into the metadata and
    // the file name, while the body decides the pixels. A bezel registered as Blue is therefore
    // still painted black unless the test passes a body colour.
    Bezel addPhone(const QString &model, const QString &color, BezelOrientation orientation,
                   QColor body = black, const std::optional<QString> &variant = std::nullopt) {
        QString fileName = model + QStringLiteral(" - ") + color +
                           (orientation == BezelOrientation::portrait ? QStringLiteral(" - Portrait")
                                                                      : QStringLiteral(" - Landscape"));
        if (variant)
            fileName += QStringLiteral(" - ") + *variant;
        fileName += QStringLiteral(".png");
        // A model such as "iPad Pro 13/M4" holds a slash, which in a file name would point into a
        // folder that does not exist. Only the file name is changed; the metadata keeps the slash,
        // so a test can check how the export deals with it.
        return addBezel(fileName.replace(u'/', u'-'), phone(orientation, body),
                        meta(model, color, orientation, variant));
    }
    Bezel addLaptop(const QString &model) {
        return addBezel(model + QStringLiteral(" - Silver - Landscape.png"), laptop(),
                        meta(model, QStringLiteral("Silver"), BezelOrientation::landscape));
    }

    // Saves a picture of one flat colour in the working folder and returns its full path. Tests
    // mostly pass just the name on the command line, which also exercises resolving it against the
    // current directory.
    QString screenshot(const QString &name, QSize size) {
        return Fixtures::save(Fixtures::filled(size, screenshotColor), QDir(cwd).filePath(name));
    }
    QString inCwd(const QString &name) const { return QDir(cwd).filePath(name); }

    // Runs the command in this process instead of starting a program, with the two callbacks
    // standing in for standard output and standard error. The list begins with a program name, as
    // the argument list of a real process does.
    CommandLineRun run(const QStringList &options) const {
        CommandLineRun result;
        const QStringList arguments = QStringList{QStringLiteral("shotmount")} + options;
        result.status = HeadlessExport::runCommandLine(
            arguments, library, [&](const QString &line) { result.out.append(line); },
            [&](const QString &line) { result.err.append(line); });
        return result;
    }

    // Expects exit 1 with exactly one error line and nothing on standard output.
    void expectFailure(const QStringList &options, const QString &message) const {
        const CommandLineRun result = run(options);
        EXPECT_EQ(result.status, 1) << options.join(u' ').toStdString();
        // Comparing the whole list pins both the text and the number of lines, so an extra warning
        // before the error fails the check as well.
        EXPECT_EQ(result.err, QStringList{QStringLiteral("エラー: ") + message}) << lines(result.err);
        EXPECT_TRUE(result.out.isEmpty()) << lines(result.out);
    }

    // Finds exports that went to a default name, which joins screenshot and model with an
    // underscore. The screenshots the tests create have no underscore in their names, so they do
    // not match. An export given --output is matched only if its own name has one.
    QStringList writtenPNGs() const {
        return QDir(cwd).entryList({QStringLiteral("*_*.png")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir data;
    QTemporaryDir sources;
    QTemporaryDir work;
    // Declared after data because members are initialised in order of declaration and the library
    // needs that folder's path. Destruction runs the other way round, so the library goes before
    // its folder is removed.
    BezelLibrary library{data.path()};
    QString previous;
    QString cwd;
};

} // namespace

// Two rules meet here. "iphone 16" is also part of "iPhone 16 Pro", yet the whole name wins, and
// the size typed as 2622x1206 is turned to 1206 × 2622 for the upright bezel, in the file name as
// well as in the picture.
TEST_F(HeadlessExportTest, FramesTheWorkedExampleOnAnUprightCanvas) {
    addPhone(QStringLiteral("iPhone 16 Pro"), QStringLiteral("Black"), BezelOrientation::portrait);
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));

    const CommandLineRun result =
        run({QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--model"),
             QStringLiteral("iphone 16"), QStringLiteral("--size"), QStringLiteral("2622x1206")});

    const QString expected = inCwd(QStringLiteral("shot_iPhone 16_1206x2622.png"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, QStringList{expected});
    EXPECT_TRUE(result.err.isEmpty()) << lines(result.err);
    const QImage written(expected);
    ASSERT_FALSE(written.isNull()) << "no PNG at " << expected.toStdString();
    EXPECT_EQ(written.size(), QSize(1206, 2622));
    EXPECT_FALSE(written.hasAlphaChannel());
    // The bezel picture is wider in proportion than the canvas, 261 / 497 = 0.525 against 1206 /
    // 2622 = 0.460. Fitting it to the width leaves empty canvas above and below, and row 20 lies
    // in the upper strip.
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, 603, 20), Qt::white))
        << "the margin above is not white";
    // The centre of the canvas, 1206 / 2 by 2622 / 2, falls inside the centred screen.
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, 603, 1311), screenshotColor))
        << "no screenshot in the screen";
}

TEST_F(HeadlessExportTest, WithoutASizeKeepsTheBezelsOwnSizeAndTransparency) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("shot.png")});

    ASSERT_EQ(result.status, 0) << lines(result.err);
    ASSERT_EQ(result.out, QStringList{inCwd(QStringLiteral("shot_iPhone 16.png"))});
    const QImage written(result.out.first());
    // 261 × 497 is the body plus 10 pixels of margin on each side. The screenshot is scaled down
    // to the bezel, not the bezel up to the screenshot.
    EXPECT_EQ(written.size(), QSize(261, 497));
    EXPECT_TRUE(written.hasAlphaChannel());
    EXPECT_EQ(Fixtures::pixel(written, 0, 0).alpha(), 0) << "the surround is not transparent";
    // The point is the middle of 261 × 497 and so lies inside the screen.
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, 130, 248), screenshotColor));
}

// The opposite turn to the first test: 1320x2868 is typed upright, the bezel is landscape, and
// both the file name and the picture come out as 2868 × 1320.
TEST_F(HeadlessExportTest, AnUprightSizeIsTurnedForALandscapeBezel) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::landscape);
    screenshot(QStringLiteral("wide.png"), QSize(2622, 1206));

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("wide.png"),
                                       QStringLiteral("--size"), QStringLiteral("1320x2868")});

    ASSERT_EQ(result.status, 0) << lines(result.err);
    EXPECT_EQ(result.out, QStringList{inCwd(QStringLiteral("wide_iPhone 16_2868x1320.png"))});
    EXPECT_TRUE(result.err.isEmpty()) << lines(result.err);
    EXPECT_EQ(QImage(result.out.value(0)).size(), QSize(2868, 1320));
}

TEST_F(HeadlessExportTest, SizesOutsideThePhoneAndTabletRowsAreUsedAsTyped) {
    addLaptop(QStringLiteral("MacBook Air 13"));
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("desk.png"), QSize(1300, 800));
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    // Only sizes that match a phone or tablet row follow the bezel's orientation. 800x1280 stays
    // upright for the landscape laptop and 1280x800 stays wide for the upright phone, while
    // 2752x2064 is turned to 2064 × 2752. "MacBook" finds "MacBook Air 13" by part of its name.
    const struct {
        QString shot;
        QString model;
        QString size;
        QSize expected;
    } cases[] = {
        {QStringLiteral("desk.png"), QStringLiteral("MacBook"), QStringLiteral("1280x800"), QSize(1280, 800)},
        {QStringLiteral("desk.png"), QStringLiteral("MacBook"), QStringLiteral("800x1280"), QSize(800, 1280)},
        {QStringLiteral("shot.png"), QStringLiteral("iPhone 16"), QStringLiteral("1000x1000"),
         QSize(1000, 1000)},
        {QStringLiteral("shot.png"), QStringLiteral("iPhone 16"), QStringLiteral("1280x800"),
         QSize(1280, 800)},
        // An iPad row turns as well, whatever the bezel.
        {QStringLiteral("shot.png"), QStringLiteral("iPhone 16"), QStringLiteral("2752x2064"),
         QSize(2064, 2752)},
    };
    for (const auto &c : cases) {
        const CommandLineRun result = run({QStringLiteral("--export"), c.shot, QStringLiteral("--model"),
                                           c.model, QStringLiteral("--size"), c.size});
        ASSERT_EQ(result.status, 0) << c.size.toStdString() << lines(result.err);
        const QImage written(result.out.value(0));
        EXPECT_EQ(written.size(), c.expected) << c.model.toStdString() << " " << c.size.toStdString();
        // The size in the file name must be the one drawn, not the one typed. The two differ in
        // the last case.
        EXPECT_TRUE(result.out.value(0).endsWith(
            QStringLiteral("_%1x%2.png").arg(c.expected.width()).arg(c.expected.height())))
            << result.out.value(0).toStdString();
    }
}

TEST_F(HeadlessExportTest, APhoneDrawnUprightIsTurnedForALandscapeRequest) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("wide.png"), QSize(2622, 1206));

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("wide.png"),
                                       QStringLiteral("--orientation"), QStringLiteral("landscape")});

    ASSERT_EQ(result.status, 0) << lines(result.err);
    EXPECT_TRUE(result.err.isEmpty()) << lines(result.err);
    const QImage written(result.out.value(0));
    // Fatal on purpose, because the probes below are only meaningful in a 497 × 261 picture. The
    // mark covers 12 to 15 on both axes when upright. Turned counter-clockwise it covers columns
    // 12 to 15 and rows 245 to 248 (260 - 15 to 260 - 12); turned clockwise it would cover columns
    // 481 to 484 and rows 12 to 15.
    ASSERT_EQ(written.size(), QSize(497, 261));
    // A quarter turn counter-clockwise takes the mark from the top-left to the bottom-left.
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, 13, 247), marker))
        << "the mark is not at the bottom-left";
    EXPECT_FALSE(Fixtures::near(Fixtures::pixel(written, 483, 13), marker))
        << "the bezel was turned clockwise";
    EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, 248, 130), screenshotColor));
}

TEST_F(HeadlessExportTest, ChoosesTheGroupByWholeNameThenByPart) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    addPhone(QStringLiteral("iPhone 16 Pro"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    // "iphone 16" is contained in both names and is settled by the whole-name match. "pro" equals
    // neither name but is part of just one, so it is not ambiguous.
    const struct {
        QString model;
        QString expectedName;
    } cases[] = {
        {QStringLiteral("iphone 16"), QStringLiteral("shot_iPhone 16.png")},
        {QStringLiteral("IPHONE 16 PRO"), QStringLiteral("shot_iPhone 16 Pro.png")},
        {QStringLiteral("pro"), QStringLiteral("shot_iPhone 16 Pro.png")},
    };
    for (const auto &c : cases) {
        const CommandLineRun result =
            run({QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--model"), c.model});
        EXPECT_EQ(result.status, 0) << c.model.toStdString() << lines(result.err);
        EXPECT_EQ(result.out, QStringList{inCwd(c.expectedName)}) << c.model.toStdString();
    }
}

TEST_F(HeadlessExportTest, ASingleGroupNeedsNoModel) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    // An empty --model= counts as no model given. With one group registered that is enough to
    // choose it; the failure table further down shows the same option refused when there are
    // several. The second run writes to the same path as the first.
    for (const QStringList &model : {QStringList{}, QStringList{QStringLiteral("--model=")}}) {
        const CommandLineRun result =
            run(QStringList{QStringLiteral("--export"), QStringLiteral("shot.png")} + model);
        EXPECT_EQ(result.status, 0) << lines(result.err);
        EXPECT_EQ(result.out, QStringList{inCwd(QStringLiteral("shot_iPhone 16.png"))});
    }
}

TEST_F(HeadlessExportTest, MatchesTheColourIgnoringCase) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait, black);
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("White"), BezelOrientation::portrait, white);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    // The colour does not appear in the default file name, so both runs write shot_iPhone 16.png.
    // Each picture has to be read before the next run replaces it.
    const std::pair<QString, QColor> cases[] = {{QStringLiteral("black"), black},
                                                {QStringLiteral("WHITE"), white}};
    for (const auto &[color, body] : cases) {
        const CommandLineRun result =
            run({QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--color"), color});
        ASSERT_EQ(result.status, 0) << lines(result.err);
        const QImage written(result.out.value(0));
        // Column 20 of the picture is column 10 of the body, and the screen begins at body column
        // 20. The probe therefore hits the frame on the left, about half way down.
        EXPECT_TRUE(Fixtures::near(Fixtures::pixel(written, margin + 10, 250), body))
            << "--color " << color.toStdString() << " drew another frame";
    }
}

// Both ":" in the screenshot's name and "/" in the model become "-". Only the last suffix is
// dropped, so "my:shot.final.png" contributes "my-shot.final".
TEST_F(HeadlessExportTest, NamesTheOutputAfterScreenshotAndModel) {
    addPhone(QStringLiteral("iPad Pro 13/M4"), QStringLiteral("Silver"), BezelOrientation::portrait);
    screenshot(QStringLiteral("my:shot.final.png"), QSize(1206, 2622));

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("my:shot.final.png")});

    EXPECT_EQ(result.status, 0) << lines(result.err);
    EXPECT_EQ(result.out, QStringList{inCwd(QStringLiteral("my-shot.final_iPad Pro 13-M4.png"))});
    EXPECT_TRUE(QFile::exists(result.out.value(0)));
}

// A screenshot piped in (--export /dev/stdin) can be read only once.
TEST_F(HeadlessExportTest, ReadsAScreenshotFromAPipe) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    // The picture goes to a regular file first, so its encoded bytes can be read back and sent
    // through the pipe.
    QFile png(screenshot(QStringLiteral("shot.png"), QSize(1206, 2622)));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Small enough for the pipe's buffer, so it is written whole before anything reads.
    ASSERT_EQ(::write(ends[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(ends[1]);

    // The writing end is already closed, so the reader meets end of file after the last byte
    // instead of waiting for more. /proc/self/fd works because the command runs in the process
    // that owns the descriptor. The output is named because the default name would be built from
    // the descriptor's number.
    const CommandLineRun result =
        run({QStringLiteral("--export"), QStringLiteral("/proc/self/fd/%1").arg(ends[0]),
             QStringLiteral("--output"), QStringLiteral("framed.png")});
    ::close(ends[0]);

    EXPECT_EQ(result.status, 0) << lines(result.err);
    EXPECT_EQ(result.out, QStringList{inCwd(QStringLiteral("framed.png"))});
    EXPECT_TRUE(result.err.isEmpty()) << lines(result.err);
}

TEST_F(HeadlessExportTest, WritesAndReplacesTheGivenOutput) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    ASSERT_TRUE(QDir(cwd).mkdir(QStringLiteral("out")));
    const QString target = inCwd(QStringLiteral("out/framed.PNG"));
    // Puts a 4 × 4 picture at the target, so the size check at the end shows that the old content
    // was replaced. The upper-case suffix shows that .PNG is accepted as well as .png.
    Fixtures::save(Fixtures::filled(QSize(4, 4), Qt::red), target);

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("shot.png"),
                                       QStringLiteral("--output"), QStringLiteral("out/framed.PNG")});

    EXPECT_EQ(result.status, 0) << lines(result.err);
    // The path was given relative to the current directory, but the printed line is the absolute
    // one.
    EXPECT_EQ(result.out, QStringList{target});
    EXPECT_EQ(QImage(target).size(), QSize(261, 497)) << "the old file was not replaced";
}

// A pipe or device node given as the output was once replaced by a plain file (run as root, a
// system device node) and success reported.
TEST_F(HeadlessExportTest, AnOutputThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    for (const LibraryFixtures::SpecialFile &special : LibraryFixtures::specialFiles()) {
        const QString output =
            inCwd(QString::fromLatin1(special.kind).replace(u' ', u'-') + QStringLiteral(".png"));
        if (!special.make(output))
            continue; // a device node needs root
        expectFailure(
            {QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--output"), output},
            QStringLiteral("通常のファイルではないため置き換えません: ") + output);
        // Checked separately because an error message alone does not prove that the node was left
        // in place.
        EXPECT_NE(LibraryFixtures::kindAt(output), QStringLiteral("regular"))
            << special.kind << " was replaced";
    }
}

// Qt reads a name beginning with ":" as one of the program's embedded resources.
TEST_F(HeadlessExportTest, PathsBeginningWithAColonAreFilesInTheCurrentFolder) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    // Spelled out: QDir would take these names for resources too.
    const QString shot = cwd + QStringLiteral("/:shot.png");
    const QString framed = cwd + QStringLiteral("/:framed.png");
    Fixtures::save(Fixtures::filled(QSize(1206, 2622), screenshotColor), shot);

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral(":shot.png"),
                                       QStringLiteral("--output"), QStringLiteral(":framed.png")});
    EXPECT_EQ(result.status, 0) << lines(result.err);
    // The expected path is put together as plain text for the same reason as the input: the name
    // has to stay a file in this folder, and the command must print it that way.
    EXPECT_EQ(result.out, QStringList{framed});
    EXPECT_EQ(QImage(framed).size(), QSize(261, 497));

    // ":/" is where Qt keeps embedded resources; here it is a folder in the current one.
    ASSERT_TRUE(QDir(cwd).mkdir(QStringLiteral(":")));
    Fixtures::save(Fixtures::filled(QSize(1206, 2622), screenshotColor), cwd + QStringLiteral("/:/shot.png"));
    const CommandLineRun fromFolder = run({QStringLiteral("--export"), QStringLiteral(":/shot.png"),
                                           QStringLiteral("--output"), QStringLiteral(":/framed.png")});
    EXPECT_EQ(fromFolder.status, 0) << lines(fromFolder.err);
    EXPECT_EQ(fromFolder.out, QStringList{cwd + QStringLiteral("/:/framed.png")});
}

// The screenshot may come through a pipe: "--export /dev/stdin" works, here with a named pipe in
// the scratch folder that a second thread feeds.
TEST_F(HeadlessExportTest, ReadsAScreenshotFromANamedPipe) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    const QByteArray png =
        LibraryFixtures::readFile(screenshot(QStringLiteral("shot.png"), QSize(1206, 2622)));
    const QString pipe = inCwd(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a named pipe for writing waits until a reader opens it, so a feeder on the main
    // thread would never get as far as the export. The file object closes at the end of the
    // lambda, which gives the export its end of file.
    std::thread feeder([&] {
        QFile writer(pipe);
        if (writer.open(QIODevice::WriteOnly))
            writer.write(png);
    });
    const CommandLineRun result =
        run({QStringLiteral("--export"), pipe, QStringLiteral("--output"), QStringLiteral("framed.png")});
    // Joined before any assertion: the lambda refers to locals of this test, and destroying a
    // std::thread that is still joinable ends the process.
    feeder.join();
    EXPECT_EQ(result.status, 0) << lines(result.err);
    EXPECT_EQ(result.out, QStringList{inCwd(QStringLiteral("framed.png"))});
}

// Each record of the corpus claims sizes its 60 × 100 image does not have; the export stops at the
// image, with the loader's own text, before any canvas is made.
TEST_F(HeadlessExportTest, ABezelRecordThatDisagreesWithItsImageFailsTheExport) {
    const QDir corpus(QStringLiteral(SHOTMOUNT_CORPUS_DIR "/sidecars"));
    const QStringList sidecars = corpus.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Without this check an empty or misplaced corpus would let the test pass without running a
    // single case.
    ASSERT_FALSE(sidecars.isEmpty());
    // Nothing has been added through the library here, so its folders must be created before files
    // are placed in them by hand. The picture and its record share the base name "bezel".
    library.ensureDirectories();
    LibraryFixtures::writePortraitPNG(QDir(library.bezelsDirectory()).filePath(QStringLiteral("bezel.png")));
    screenshot(QStringLiteral("shot.png"), QSize(400, 800));
    const QString sidecar = QDir(library.bezelsDirectory()).filePath(QStringLiteral("bezel.json"));
    for (const QString &name : sidecars) {
        // QFile::copy refuses to overwrite an existing file, so the record of the previous round
        // has to go first.
        QFile::remove(sidecar);
        ASSERT_TRUE(QFile::copy(corpus.filePath(name), sidecar));
        const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("shot.png")});
        EXPECT_EQ(result.status, 1) << name.toStdString();
        // Only the last line is compared, since an aspect warning may come before the error. With
        // no lines at all the index is -1, for which value() returns an empty string, so the
        // comparison fails instead of reading out of range.
        EXPECT_EQ(result.err.value(result.err.size() - 1),
                  QStringLiteral("エラー: ") +
                      ImageFileError(ImageFileError::Case::cannotDecode).description())
            << name.toStdString() << " " << lines(result.err);
    }
    EXPECT_TRUE(writtenPNGs().isEmpty()) << lines(writtenPNGs());
}

// Within 1 % no warning, beyond it one: 0.66 % and 1.5 % off tell a tolerance of 0.01 from 0.005
// or 0.02.
TEST_F(HeadlessExportTest, TheAspectWarningAllowsOnePercent) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    // The heights equal the reference, so the width alone sets the deviation from 1206: 8 / 1206 =
    // 0.66 % for 1214 and 18 / 1206 = 1.5 % for 1224.
    screenshot(QStringLiteral("near.png"), QSize(1214, 2622));
    screenshot(QStringLiteral("off.png"), QSize(1224, 2622));
    EXPECT_TRUE(run({QStringLiteral("--export"), QStringLiteral("near.png")}).err.isEmpty());
    EXPECT_EQ(run({QStringLiteral("--export"), QStringLiteral("off.png")}).err.size(), 1);
}

TEST_F(HeadlessExportTest, WarnsOnceWhenTheProportionsDoNotFitAndStillWrites) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("square.png"), QSize(1000, 1000));

    // The warning is the same, and appears once, with and without --fill. It does not change the
    // exit status, and the file is still written and printed.
    for (const QStringList &fill : {QStringList{}, QStringList{QStringLiteral("--fill")}}) {
        const CommandLineRun result =
            run(QStringList{QStringLiteral("--export"), QStringLiteral("square.png")} + fill);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(
            result.err,
            QStringList{QStringLiteral(
                "警告: スクショの縦横比がベゼルの画面領域と合いません。余白が黒になります（iPhone 16）")})
            << lines(result.err);
        ASSERT_EQ(result.out.size(), 1);
        EXPECT_TRUE(QFile::exists(result.out.first()));
    }
}

TEST_F(HeadlessExportTest, AWriteFailureComesAfterTheWarning) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("square.png"), QSize(1000, 1000));

    const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("square.png"),
                                       QStringLiteral("--output"), QStringLiteral("missing/o.png")});

    EXPECT_EQ(result.status, 1);
    // The inner parentheses are needed because the preprocessor does not treat braces as grouping:
    // the comma between the two strings would otherwise split the macro's arguments.
    EXPECT_EQ(
        result.err,
        (QStringList{
            QStringLiteral(
                "警告: スクショの縦横比がベゼルの画面領域と合いません。余白が黒になります（iPhone 16）"),
            QStringLiteral("エラー: 書き出せません（保存先のフォルダが無い、または書き込み不可）: ") +
                inCwd(QStringLiteral("missing/o.png"))}))
        << lines(result.err);
    EXPECT_TRUE(result.out.isEmpty());
}

// The library is set up so that each lookup step has something to reject: two names containing
// "16", a model with variants, one without, and a laptop that cannot be turned. The junk file
// exists but cannot be decoded, and it also serves as a parent "folder" that is not one.
TEST_F(HeadlessExportTest, ReportsEachFailureOnOneLine) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    addPhone(QStringLiteral("iPhone 16 Pro"), QStringLiteral("Black"), BezelOrientation::portrait);
    addPhone(QStringLiteral("iPhone Duo"), QStringLiteral("Black"), BezelOrientation::portrait, black,
             QStringLiteral("Outer Open"));
    addPhone(QStringLiteral("iPhone Duo"), QStringLiteral("Black"), BezelOrientation::portrait, black,
             QStringLiteral("Inner Open"));
    addLaptop(QStringLiteral("MacBook Air 13"));
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    QFile junk(inCwd(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();

    // The registered models as the messages list them.
    const QString names = QStringLiteral("iPhone 16、iPhone 16 Pro、iPhone Duo、MacBook Air 13");
    const QString shot = QStringLiteral("shot.png");
    const QString e = QStringLiteral("--export");
    const QString m = QStringLiteral("--model");
    // The first two cases leave out --model although several groups exist, so they also pin that
    // an unreadable screenshot is reported before a missing model. An empty --color= is refused as
    // an unknown colour, unlike an empty --model=, which counts as absent. Variants are listed as
    // Inner Open, Outer Open although they were added the other way round.
    const struct {
        QStringList options;
        QString message;
    } cases[] = {
        {{e, QStringLiteral("missing.png")},
         QStringLiteral("スクショを読み込めません: ") + inCwd(QStringLiteral("missing.png"))},
        {{e, QStringLiteral("junk.png")},
         QStringLiteral("スクショを読み込めません: ") + inCwd(QStringLiteral("junk.png"))},
        {{e, shot}, QStringLiteral("--model が必要です。登録済みの機種: ") + names},
        {{e, shot, QStringLiteral("--model=")},
         QStringLiteral("--model が必要です。登録済みの機種: ") + names},
        {{e, shot, m, QStringLiteral("16")},
         QStringLiteral("機種「16」に複数が該当します: iPhone 16、iPhone 16 Pro")},
        {{e, shot, m, QStringLiteral("Pixel 9")},
         QStringLiteral("機種「Pixel 9」が見つかりません。登録済みの機種: ") + names},
        {{e, shot, m, QStringLiteral("iPhone 16"), QStringLiteral("--variant"), QStringLiteral("Inner Open")},
         QStringLiteral("形態「Inner Open」がありません（形態の区別なし）")},
        {{e, shot, m, QStringLiteral("duo"), QStringLiteral("--variant"), QStringLiteral("closed")},
         QStringLiteral("形態「closed」がありません（Inner Open、Outer Open）")},
        {{e, shot, m, QStringLiteral("iPhone 16"), QStringLiteral("--color"), QStringLiteral("Gold")},
         QStringLiteral("色「Gold」がありません（Black）")},
        {{e, shot, m, QStringLiteral("iPhone 16"), QStringLiteral("--color="),
          QStringLiteral("--orientation"), QStringLiteral("landscape")},
         QStringLiteral("色「」がありません（Black）")},
        {{e, shot, m, QStringLiteral("MacBook"), QStringLiteral("--color"), QStringLiteral("Black")},
         QStringLiteral("色「Black」がありません（Silver）")},
        {{e, shot, m, QStringLiteral("MacBook"), QStringLiteral("--orientation"), QStringLiteral("portrait")},
         QStringLiteral("MacBook Air 13 は向きが固定です（landscape）")},
        {{e, shot, m, QStringLiteral("iPhone 16"), QStringLiteral("--output"),
          QStringLiteral("missing/o.png")},
         QStringLiteral("書き出せません（保存先のフォルダが無い、または書き込み不可）: ") +
             inCwd(QStringLiteral("missing/o.png"))},
        {{e, shot, m, QStringLiteral("iPhone 16"), QStringLiteral("--output"),
          QStringLiteral("junk.png/o.png")},
         QStringLiteral("書き出せません（保存先のフォルダが無い、または書き込み不可）: ") +
             inCwd(QStringLiteral("junk.png/o.png"))},
    };
    for (const auto &c : cases)
        expectFailure(c.options, c.message);
    EXPECT_TRUE(writtenPNGs().isEmpty()) << lines(writtenPNGs());
}

// The screenshot is framed while its rows are still decoding. When the decode gives up part way,
// the export is what Qt's reader makes of the file: refused with the screenshot's error alone, or
// written from Qt's picture, as when the file is refused at once.
TEST_F(HeadlessExportTest, AScreenshotThatFailsPartWayIsJudgedByQtsReader) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    // An RGB picture written with every row unfiltered, so that the stream can be rebuilt with a
    // row more, or with its last bytes damaged.
    const auto png = [](QSize size, int extraRows, bool damaged) -> QByteArray {
        // The conversion gives three bytes per pixel, matching the colour type written in the
        // header below.
        const QImage image = ImagingFixtures::photoLike(size, 5).convertToFormat(QImage::Format_RGB888);
        QByteArray rows;
        // Each row is a zero filter byte followed by its pixels. QImage pads rows to a multiple of
        // four bytes, so a row 603 pixels wide holds 1809 bytes of pixels in 1812, and only width
        // × 3 are copied. An extra row wraps round to row 0, while the header still states the
        // real height.
        for (int y = 0; y < size.height() + extraRows; ++y)
            rows += '\0' + QByteArray(reinterpret_cast<const char *>(image.constScanLine(y % size.height())),
                                      qsizetype(size.width()) * 3);
        // A zlib stream ends with a checksum of the uncompressed data. Flipping one bit of the
        // last byte leaves the compressed rows intact, so the mismatch appears only at the very
        // end, after every row could have been decoded.
        QByteArray stream = ImagingFixtures::zlibCompressed(rows);
        if (damaged)
            stream[stream.size() - 1] = char(stream.back() ^ 1);
        // The 13 bytes of a PNG header: width and height as big-endian 32-bit numbers, then bit
        // depth 8 and colour type 2 for RGB. The remaining bytes stay zero, which includes no
        // interlacing, so the rows arrive from top to bottom.
        QByteArray header(13, '\0');
        qToBigEndian(quint32(size.width()), header.data());
        qToBigEndian(quint32(size.height()), header.data() + 4);
        header[8] = 8;
        header[9] = 2;
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + ImagingFixtures::pngChunk("IHDR", header) +
               ImagingFixtures::pngChunk("IDAT", stream) + ImagingFixtures::pngChunk("IEND", {});
    };
    // Returns the name so that a call can be nested in the argument list of an export. The file
    // closes when the lambda returns, so the bytes are on disk before the export starts.
    // ASSERT_TRUE could not be used here, because it returns without a value.
    const auto saved = [&](const QString &name, const QByteArray &bytes) {
        QFile file(inCwd(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return name;
    };
    // On a large canvas the screenshot is drawn as it is, band by band as its rows arrive.
    const auto exporting = [](const QString &screenshot, const QString &output) {
        return QStringList{QStringLiteral("--export"), screenshot,
                           QStringLiteral("--size"),   QStringLiteral("1320x2868"),
                           QStringLiteral("--output"), output};
    };
    // 603 × 1311 is half of 1206 × 2622 and fits the screen exactly, so it gives no warning. The
    // square one does give a warning, which lets the cases below count warnings across the change
    // of reader.
    const QSize fits(603, 1311), square(700, 700);
    const QString clean = saved(QStringLiteral("clean.png"), png(fits, 0, false));
    const QString longer = saved(QStringLiteral("longer.png"), png(fits, 1, false));
    const CommandLineRun reference = run(exporting(clean, QStringLiteral("reference.png")));
    ASSERT_EQ(reference.status, 0) << lines(reference.err);

    const CommandLineRun fromQt = run(exporting(longer, QStringLiteral("from-qt.png")));
    EXPECT_EQ(fromQt.status, 0) << lines(fromQt.err);
    EXPECT_TRUE(fromQt.err.isEmpty()) << lines(fromQt.err);
    // Equal bytes show that the surplus row left no trace: the picture is the one made from the
    // file that decodes normally.
    EXPECT_TRUE(ImagingFixtures::readAll(inCwd(QStringLiteral("from-qt.png"))) ==
                ImagingFixtures::readAll(inCwd(QStringLiteral("reference.png"))));

    const CommandLineRun warnedOnce = run(exporting(
        saved(QStringLiteral("square-longer.png"), png(square, 1, false)), QStringLiteral("sq.png")));
    EXPECT_EQ(warnedOnce.status, 0);
    // Beginning again from Qt's picture must not repeat the warning.
    EXPECT_EQ(warnedOnce.err.size(), 1) << lines(warnedOnce.err);

    // expectFailure allows a single error line, so for the square size it also proves that no
    // aspect warning gets out before the screenshot is refused. With the missing folder as target,
    // the screenshot's error must win over the write error.
    for (const QSize size : {fits, square}) {
        const QString damaged = saved(QStringLiteral("damaged.png"), png(size, 0, true));
        for (const QString &output : {QStringLiteral("out.png"), QStringLiteral("missing/out.png")})
            expectFailure(exporting(damaged, output),
                          QStringLiteral("スクショを読み込めません: ") + inCwd(damaged));
    }
    // A decode that stops at the end may already have framed most of the picture, yet nothing may
    // remain at the target.
    EXPECT_FALSE(QFile::exists(inCwd(QStringLiteral("out.png"))));
}

TEST_F(HeadlessExportTest, AnEmptyLibraryCannotExport) {
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    expectFailure({QStringLiteral("--export"), QStringLiteral("shot.png")},
                  QStringLiteral("ベゼルが登録されていません。アプリでベゼルを取り込んでください"));
}

// The bezel image is decoded beside the screenshot, yet its failure is still reported in turn:
// after the aspect warning, with the image loader's own description.
TEST_F(HeadlessExportTest, ADamagedBezelImageFailsWithItsOwnDescriptionAfterAnyWarning) {
    const Bezel bezel =
        addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    // Overwrites the stored picture only, so the bezel stays registered. The aspect warning can
    // still be given for the square screenshot because the screen's proportions are known without
    // decoding this file.
    QFile image(library.imageURL(bezel));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly | QIODevice::Truncate));
    image.write("damaged");
    image.close();
    const QString error =
        QStringLiteral("エラー: ") + ImageFileError(ImageFileError::Case::cannotDecode).description();
    const QString warning = QStringLiteral(
        "警告: スクショの縦横比がベゼルの画面領域と合いません。余白が黒になります（iPhone 16）");
    const struct {
        QSize screenshot;
        QStringList err;
    } cases[] = {
        {QSize(1206, 2622), {error}},
        {QSize(1000, 1000), {warning, error}},
    };
    for (const auto &c : cases) {
        screenshot(QStringLiteral("shot.png"), c.screenshot);
        const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("shot.png")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err) << lines(result.err);
        EXPECT_TRUE(result.out.isEmpty()) << lines(result.out);
    }
}

// A group gathers its bezels: iPhone 16 lists both orientations and both colours although each
// bezel has one of each. For iPhone Duo the colour column holds only Pink, the colour of Inner
// Open, which is listed first, and not the Black of Outer Open. A model without colours shows "-",
// and the variant column is left out where there are none.
TEST_F(HeadlessExportTest, ListsModelsWithOrientationsColoursAndVariants) {
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Blue"), BezelOrientation::landscape);
    addPhone(QStringLiteral("iPhone Duo"), QStringLiteral("Black"), BezelOrientation::portrait, black,
             QStringLiteral("Outer Open"));
    addPhone(QStringLiteral("iPhone Duo"), QStringLiteral("Pink"), BezelOrientation::portrait, black,
             QStringLiteral("Inner Open"));
    addLaptop(QStringLiteral("MacBook Air 13"));
    addBezel(QStringLiteral("Watch.png"), Fixtures::frame(QSize(60, 70), QRect(8, 8, 44, 54)),
             meta(QStringLiteral("Watch"), std::nullopt, BezelOrientation::portrait));

    const CommandLineRun result = run({QStringLiteral("--list-models")});

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << lines(result.err);
    EXPECT_EQ(result.out,
              (QStringList{
                  QStringLiteral("iPhone 16\t向き: portrait/landscape\t色: Black, Blue"),
                  QStringLiteral("iPhone Duo\t向き: portrait\t色: Pink\t形態: Inner Open, Outer Open"),
                  QStringLiteral("MacBook Air 13\t向き: landscape\t色: Silver"),
                  QStringLiteral("Watch\t向き: portrait\t色: -"),
              }))
        << lines(result.out);
}

// Listing nothing is a success, unlike exporting from an empty library, which exits with 1. The
// notice goes to standard error without the error prefix, so a script reading standard output
// simply gets no lines.
TEST_F(HeadlessExportTest, ListingAnEmptyLibrarySaysSoAndSucceeds) {
    const CommandLineRun result = run({QStringLiteral("--list-models")});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.isEmpty()) << lines(result.out);
    EXPECT_EQ(result.err, QStringList{QStringLiteral("ベゼルが登録されていません")});
}

TEST_F(HeadlessExportTest, AnUnreadableLibraryFailsTheListing) {
    // A file where the bezel folder belongs: the library cannot be listed.
    QFile blocker(QDir(data.path()).filePath(QStringLiteral("Bezels")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const CommandLineRun result = run({QStringLiteral("--list-models")});
    EXPECT_EQ(result.status, 1);
    // Once the system's bare "Not a directory".
    EXPECT_EQ(result.err, QStringList{QStringLiteral("エラー: フォルダでないものがパスに含まれています: ") +
                                      blocker.fileName()})
        << lines(result.err);
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(HeadlessExportTest, ListsTheAppStoreSizes) {
    const CommandLineRun result = run({QStringLiteral("--list-sizes")});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty());
    // Fatal because the checks below index both lists by position: line i of the output belongs to
    // entry i of the table.
    ASSERT_EQ(result.out.size(), AppStoreSize::all().size());
    EXPECT_EQ(result.out.at(0), QStringLiteral("1320x2868\tiPhone Dynamic Island（大）"));
    EXPECT_EQ(result.out.at(3), QStringLiteral("1179x2556\tiPhone Dynamic Island（中）\t(必須)"));
    EXPECT_EQ(result.out.at(12), QStringLiteral("2064x2752\tiPad 13インチ\t(必須)"));
    for (qsizetype i = 0; i < result.out.size(); ++i) {
        const AppStoreSize &size = AppStoreSize::all().at(i);
        EXPECT_TRUE(result.out.at(i).startsWith(
            QStringLiteral("%1x%2\t%3 ").arg(size.width).arg(size.height).arg(size.family.rawValue())))
            << result.out.at(i).toStdString();
    }
}

TEST_F(HeadlessExportTest, HelpPrintsTheUsageText) {
    // No shot.png is created here, so an attempted export would fail. Help takes precedence over
    // it, and the whole usage text arrives as one output call.
    for (const QString &help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CommandLineRun result = run({QStringLiteral("--export"), QStringLiteral("shot.png"), help});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, QStringList{HeadlessExport::usage()});
        EXPECT_TRUE(result.err.isEmpty());
    }
}

TEST_F(HeadlessExportTest, ArgumentErrorsPrintTheMessageAndTheHint) {
    // A bezel and a valid screenshot are in place, so nothing but the arguments stops these runs
    // and the checks for written files at the end mean something.
    addPhone(QStringLiteral("iPhone 16"), QStringLiteral("Black"), BezelOrientation::portrait);
    screenshot(QStringLiteral("shot.png"), QSize(1206, 2622));
    // Argument errors exit with 2 and add a hint line, unlike the failures during an export, which
    // exit with 1. An unknown option is reported even next to --help. --output takes the following
    // word as its value whatever it looks like, so "--fill" is refused as a path. In the last case
    // the byte 0xFE cannot occur in UTF-8, and the message shows U+FFFD in its place.
    const struct {
        QStringList options;
        QString message;
    } cases[] = {
        {{QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--model")},
         QStringLiteral("--model には値が必要です")},
        {{QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--help"),
          QStringLiteral("--bogus")},
         QStringLiteral("不明なオプション: --bogus")},
        {{QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--output"),
          QStringLiteral("--fill")},
         QStringLiteral("--output は .png のパスを指定してください: --fill")},
        {{QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--background"),
          QStringLiteral("gradient:#000000,#ffffff,nan")},
         QStringLiteral("グラデーションの角度が数値ではありません: nan")},
        {{QStringLiteral("--export"), QStringLiteral("shot.png"), QStringLiteral("--output"),
          systemArgument("out\xfe.png")},
         QStringLiteral("--output のパスが UTF-8 ではありません: out\uFFFD.png")},
    };
    for (const auto &c : cases) {
        const CommandLineRun result = run(c.options);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, (QStringList{QStringLiteral("エラー: ") + c.message,
                                           QStringLiteral("--help で使い方を表示します")}))
            << lines(result.err);
        EXPECT_TRUE(result.out.isEmpty()) << lines(result.out);
    }
    EXPECT_TRUE(writtenPNGs().isEmpty()) << lines(writtenPNGs());
    // writtenPNGs looks for an underscore and would miss a file named after the --output value, so
    // names beginning with "out" are checked separately.
    EXPECT_EQ(QDir(cwd).entryList({QStringLiteral("out*")}), QStringList()) << "written under another name";
}

TEST(HeadlessExportHelpers, ResolvesTheCanvasToTheBezelsOrientation) {
    const auto bezel = [](BezelOrientation orientation) {
        // Only the orientation is set, since that is the property the cases vary.
        Bezel b;
        b.orientation = orientation;
        return b;
    };
    const BezelOrientation portrait = BezelOrientation::portrait;
    const BezelOrientation landscape = BezelOrientation::landscape;
    // A size is turned when it matches a phone or tablet row in either direction: 2622 × 1206
    // becomes 1206 × 2622 for a portrait bezel. The match is exact, so 1206 × 2623, one pixel off
    // a row, stays upright even for a landscape bezel.
    const struct {
        ExportRequest::Canvas requested;
        BezelOrientation orientation;
        ExportRequest::Canvas expected;
    } cases[] = {
        {{2622, 1206}, portrait, {1206, 2622}},  {{1206, 2622}, portrait, {1206, 2622}},
        {{1320, 2868}, landscape, {2868, 1320}}, {{2752, 2064}, portrait, {2064, 2752}},
        {{1280, 800}, portrait, {1280, 800}},    {{800, 1280}, landscape, {800, 1280}},
        {{410, 502}, landscape, {410, 502}},     {{1000, 1000}, landscape, {1000, 1000}},
        {{1206, 2623}, landscape, {1206, 2623}},
    };
    for (const auto &c : cases) {
        const ExportRequest::Canvas resolved =
            HeadlessExport::resolvedCanvas(c.requested, bezel(c.orientation));
        EXPECT_EQ(resolved, c.expected)
            << c.requested.width << "x" << c.requested.height << " for "
            << c.orientation.rawValue().toStdString() << " gave " << resolved.width << "x" << resolved.height;
    }
}

TEST(HeadlessExportHelpers, MakesTheDefaultFileName) {
    const auto bezel = [](const QString &model) {
        Bezel b;
        // Set to something unlike the model, so that a file name built from the display name would
        // fail every case.
        b.name = QStringLiteral("display name");
        b.model = model;
        return b;
    };
    // Only text is computed, so none of these paths has to exist. The last suffix is removed
    // whatever its case, giving "a.b" from "a.b.JPG", and a name without a suffix is kept whole.
    // The size part is added only when a canvas is given.
    const struct {
        QString screenshot;
        QString model;
        std::optional<ExportRequest::Canvas> canvas;
        QString expected;
    } cases[] = {
        {QStringLiteral("/w/my:shot.final.png"), QStringLiteral("iPad Pro 13/M4"), std::nullopt,
         QStringLiteral("my-shot.final_iPad Pro 13-M4.png")},
        {QStringLiteral("/w/shot.png"), QStringLiteral("iPhone 16"), ExportRequest::Canvas{1206, 2622},
         QStringLiteral("shot_iPhone 16_1206x2622.png")},
        {QStringLiteral("/w/a.b.JPG"), QStringLiteral("iPhone 16"), std::nullopt,
         QStringLiteral("a.b_iPhone 16.png")},
        {QStringLiteral("/w/plain"), QStringLiteral("Mac"), ExportRequest::Canvas{1280, 800},
         QStringLiteral("plain_Mac_1280x800.png")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeadlessExport::defaultFileName(c.screenshot, bezel(c.model), c.canvas), c.expected);
}

TEST(HeadlessExportHelpers, UniquedKeepsTheFirstOfEachText) {
    // The same word spelled in two ways: é as one character, and e followed by a combining accent.
    // QString's own comparison treats them as different.
    const QString composed = QStringLiteral("Ros\u00e9");
    const QString decomposed = QStringLiteral("Rose\u0301");
    // Canonically equal spellings count as one text and the first is kept, so the composed form
    // stays and the decomposed one is dropped. Case still matters, which is why "a" and "A" both
    // remain, and the order of first appearance is preserved.
    EXPECT_EQ(HeadlessExport::uniqued({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"),
                                       composed, decomposed, QStringLiteral("A")}),
              (QStringList{QStringLiteral("b"), QStringLiteral("a"), composed, QStringLiteral("A")}));
    EXPECT_TRUE(HeadlessExport::uniqued({}).isEmpty());
}
