// SPDX-License-Identifier: MIT
#include "error.h"
#include "file_system.h"
#include "library_fixtures.h"
#include "values_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using LibraryFixtures::kindAt;
using LibraryFixtures::readFile;
using LibraryFixtures::SpecialFile;
using LibraryFixtures::specialFiles;
using LibraryFixtures::writeFile;

namespace {

// Googletest builds a new fixture for each test, so each works in its own temporary folder, which
// QTemporaryDir removes with its contents when the fixture is destroyed. Tests can therefore reuse
// names such as "a.json", and can compare the whole folder listing to prove that nothing was left
// behind.
class FileSystemTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    // Only builds the path; nothing is created.
    QString in(const QString &name) const { return temp.filePath(name); }

    // The description of the FileError the action throws, or a note that it threw none.
    static QString failure(const std::function<void()> &action) {
        // Only FileError is turned into text. Another exception type passes through and fails the
        // test in Googletest.
        try {
            action();
        } catch (const FileError &error) {
            return error.description();
        }
        // Differs from the descriptions the tests expect, so an action that wrongly succeeds fails
        // the comparison instead of passing unnoticed.
        return QStringLiteral("(no error)");
    }

    QTemporaryDir temp;
};

// For as long as it lives, no file of this process may grow past a few bytes; writes beyond that
// fail with EFBIG instead of raising the signal that would end the test.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because members are initialised in the
    // order they are declared. SIGXFSZ ends the process by default, so the other order would leave
    // a moment in which a write could kill the test run.
    explicit FileSizeLimit(rlim_t bytes)
        : signal_(std::signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, bytes) {}
    // This body runs before limit_ is destroyed, so nothing may write a large file between the two
    // steps.
    ~FileSizeLimit() { std::signal(SIGXFSZ, signal_); }
    // A copy would put the signal handler back a second time, possibly while another limit still
    // relies on it being ignored.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The handler that was in place before, as returned by std::signal. It must stay declared
    // above limit_, since that order sets which is initialised first.
    void (*signal_)(int);
    LibraryFixtures::ResourceLimit limit_;
};

TEST_F(FileSystemTest, AtomicWriteReplacesARegularFileAndLeavesNoTemporaryFile) {
    writeFile(in(QStringLiteral("a.json")), "old");
    FileSystem::writeAtomically(in(QStringLiteral("a.json")), "new contents");
    EXPECT_EQ(readFile(in(QStringLiteral("a.json"))), QByteArray("new contents"));
    // The listing must hold exactly this one name, which also rules out a leftover temporary file.
    EXPECT_EQ(LibraryFixtures::entries(temp.path()), QStringList{QStringLiteral("a.json")});
}

TEST_F(FileSystemTest, AtomicWriteThroughALinkReplacesTheFileItPointsTo) {
    writeFile(in(QStringLiteral("target.json")), "old");
    ASSERT_TRUE(QFile::link(in(QStringLiteral("target.json")), in(QStringLiteral("link.json"))));
    FileSystem::writeAtomically(in(QStringLiteral("link.json")), "new");
    // isSymLink looks at the link itself, whereas the next check reads the target. Both are
    // needed: renaming a new file over the link would give the right contents under link.json but
    // leave the target old.
    EXPECT_TRUE(QFileInfo(in(QStringLiteral("link.json"))).isSymLink()) << "the link was replaced";
    EXPECT_EQ(readFile(in(QStringLiteral("target.json"))), QByteArray("new"));
}

// A pipe or device node replaced by a plain file would break whatever uses it (run as root, this
// once replaced a system device node).
TEST_F(FileSystemTest, AtomicWriteNeverReplacesWhatIsNotARegularFile) {
    for (const LibraryFixtures::SpecialFile &special : specialFiles()) {
        const QString path = in(QString::fromLatin1(special.kind) + QStringLiteral(".json"));
        if (!special.make(path))
            continue; // a device node needs root
        // Noted before the attempts so that the end of the loop can tell whether the node is still
        // of the same kind.
        const QString kind = kindAt(path);
        EXPECT_EQ(failure([&] { FileSystem::writeAtomically(path, "{}"); }),
                  QStringLiteral("通常のファイルではないため置き換えません: ") + path)
            << special.kind;
        // The check on its own must refuse with the same words as the write, so a caller can ask
        // before doing any work.
        EXPECT_EQ(failure([&] { FileSystem::requireReplaceable(path); }),
                  QStringLiteral("通常のファイルではないため置き換えません: ") + path)
            << special.kind;
        EXPECT_EQ(kindAt(path), kind) << special.kind << " was replaced";
    }
    // The pattern matches names with something after ".json.", so the special files themselves,
    // which end in ".json", are not counted.
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("*.json.*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "a temporary file was left behind";
    // These two calls pass by not throwing: a free name and a regular file are both replaceable.
    FileSystem::requireReplaceable(in(QStringLiteral("free.json")));
    FileSystem::requireReplaceable(writeFile(in(QStringLiteral("plain.json")), "{}"));
}

// Seen with QSaveFile: a last buffered write that fails when the file is committed was reported
// as success, and a truncated file replaced the old one.
TEST_F(FileSystemTest, AFailedAtomicWriteIsReportedAndKeepsTheOldFile) {
    const QString path = writeFile(in(QStringLiteral("record.json")), "old");
    QString description;
    {
        // The 100 bytes written cannot fit in 8. The inner block ends the limit before the results
        // are checked, so that nothing else in the process is held to it.
        const FileSizeLimit limit(8);
        description = failure([&] { FileSystem::writeAtomically(path, QByteArray(100, 'x')); });
    }
    EXPECT_EQ(description, QStringLiteral("ファイルが大きすぎます: ") + path);
    // The old contents show that the failure came before the replacement, and the listing below
    // that the partial file was removed.
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(LibraryFixtures::entries(temp.path()), QStringList{QStringLiteral("record.json")});
}

// Pieces written while the contents are still being made: the old file stays until the commit,
// and a write that is dropped or fails leaves nothing of itself.
TEST_F(FileSystemTest, AFileWrittenPieceByPieceAppearsWholeOnCommitOnly) {
    const QString path = writeFile(in(QStringLiteral("out.png")), "old");
    {
        FileSystem::ReplacingFile file(path);
        file.append("first ");
        file.append("second");
        EXPECT_EQ(readFile(path), QByteArray("old")) << "replaced before the commit";
        // The two entries are out.png and the temporary file that collects the pieces in the same
        // folder.
        EXPECT_EQ(LibraryFixtures::entries(temp.path()).size(), 2) << "no temporary file";
        file.commit();
    }
    EXPECT_EQ(readFile(path), QByteArray("first second"));
    {
        // Leaves scope without a commit, which must discard the piece and keep the contents of the
        // earlier commit.
        FileSystem::ReplacingFile dropped(path);
        dropped.append("never committed");
    }
    EXPECT_EQ(readFile(path), QByteArray("first second"));
    QString description;
    {
        // The first piece brings the file to 4 bytes, within the limit of 8; the second would make
        // it 9. The error therefore has to come from the second append.
        const FileSizeLimit limit(8);
        FileSystem::ReplacingFile file(path);
        file.append("1234");
        description = failure([&] { file.append("56789"); });
        // A failed append leaves the object unusable: commit must throw too, with an error of its
        // own, or a truncated file would replace the good one.
        EXPECT_EQ(failure([&] { file.commit(); }),
                  QStringLiteral("名前または操作が正しくありません: ") + path)
            << "a failed file was committed";
    }
    EXPECT_EQ(description, QStringLiteral("ファイルが大きすぎます: ") + path);
    EXPECT_EQ(readFile(path), QByteArray("first second"));
    // Checked after the failed object is gone, since its temporary file may last as long as it
    // does.
    EXPECT_EQ(LibraryFixtures::entries(temp.path()), QStringList{QStringLiteral("out.png")});
}

// Megabytes in pieces, flushed on another thread while they are written: committed, dropped with
// flushes under way, and refused part way by the file size limit.
TEST_F(FileSystemTest, ALargeFileFlushedWhileWrittenAppearsWholeOnCommitOnly) {
    // 102,400 bytes in a pattern that repeats every 251 bytes: index 35 gives 245 and index 36
    // gives 1. As 251 is prime, the pattern does not line up with power-of-two blocks, so a block
    // written at the wrong offset would show in the comparison.
    QByteArray piece(100 * 1024, '\0');
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = char(i * 7 % 251);
    // Thirty pieces make 3,072,000 bytes in all.
    const int pieces = 30;
    const QString path = writeFile(in(QStringLiteral("out.png")), "old");
    {
        FileSystem::ReplacingFile dropped(path);
        for (int i = 0; i < pieces; ++i)
            dropped.append(piece);
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    QString description;
    {
        // 20 × 102,400 + 5 = 2,048,005 bytes, so twenty pieces fit and the twenty-first runs over
        // after five bytes. The limit falls inside a piece, which makes a partial write possible.
        const FileSizeLimit limit(rlim_t(piece.size()) * 20 + 5);
        FileSystem::ReplacingFile file(path);
        // The whole loop is inside the action, because a flush on another thread may report its
        // failure at a later append than the one that caused it.
        description = failure([&] {
            for (int i = 0; i < pieces; ++i)
                file.append(piece);
        });
    }
    EXPECT_EQ(description, QStringLiteral("ファイルが大きすぎます: ") + path);
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(LibraryFixtures::entries(temp.path()), QStringList{QStringLiteral("out.png")});
    {
        // The same path is written again after a dropped and a failed attempt, so neither may have
        // left anything that stands in the way.
        FileSystem::ReplacingFile file(path);
        for (int i = 0; i < pieces; ++i)
            file.append(piece);
        file.commit();
    }
    EXPECT_EQ(readFile(path), piece.repeated(pieces));
    EXPECT_EQ(LibraryFixtures::entries(temp.path()), QStringList{QStringLiteral("out.png")});
}

TEST_F(FileSystemTest, ReadsOnlyRegularFilesAndNeverWaitsOnAPipe) {
    writeFile(in(QStringLiteral("plain.json")), "text");
    ASSERT_TRUE(QFile::link(in(QStringLiteral("plain.json")), in(QStringLiteral("link.json"))));
    // A link to a regular file is followed, both for reading and for the type check.
    EXPECT_EQ(FileSystem::readFile(in(QStringLiteral("link.json"))), QByteArray("text"));
    EXPECT_TRUE(FileSystem::isRegularFile(in(QStringLiteral("link.json"))));
    for (const LibraryFixtures::SpecialFile &special : specialFiles()) {
        const QString path = in(QString::fromLatin1(special.kind));
        if (!special.make(path))
            continue;
        EXPECT_FALSE(FileSystem::isRegularFile(path)) << special.kind;
        // Opening a pipe for reading normally waits for a writer. None exists here, so a read that
        // did not refuse the pipe could hang the test rather than fail it.
        EXPECT_EQ(failure([&] { FileSystem::readFile(path); }),
                  QStringLiteral("通常のファイルではないため読み込みません: ") + path)
            << special.kind;
        // Copying has its own wording, so the refusal names the operation the user asked for.
        EXPECT_EQ(failure([&] { FileSystem::copyFile(path, in(QStringLiteral("copy"))); }),
                  QStringLiteral("通常のファイルではないためコピーしません: ") + path)
            << special.kind;
    }
    // A refused copy must not leave even an empty destination.
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("copy"))));
    // A missing path is simply not a regular file; the question does not throw.
    EXPECT_FALSE(FileSystem::isRegularFile(in(QStringLiteral("missing"))));
}

// A bound on what is read refuses a larger file as too large, before reading it whole.
TEST_F(FileSystemTest, ReadsAFileUpToTheBoundAndRefusesALargerOne) {
    writeFile(in(QStringLiteral("four.bin")), "four");
    // The bound is inclusive: 4 bytes pass with a bound of 4 and are refused with 3.
    EXPECT_EQ(FileSystem::readFile(in(QStringLiteral("four.bin")), 4), QByteArray("four"));
    EXPECT_EQ(failure([&] { FileSystem::readFile(in(QStringLiteral("four.bin")), 3); }),
              FileError(EFBIG, in(QStringLiteral("four.bin"))).description());
}

// The kernel's files state a size of 0 and hold more: the stated size only sizes the first read.
TEST_F(FileSystemTest, ReadsWholeAFileLargerThanItsStatedSize) {
    // 16 × 20,000 = 320,000 bytes, a regular file whose stated size is true, as a contrast to the
    // kernel file below.
    const QByteArray large = QByteArray("0123456789abcdef").repeated(20000);
    writeFile(in(QStringLiteral("large.bin")), large);
    EXPECT_EQ(FileSystem::readFile(in(QStringLiteral("large.bin"))), large);

    const QString kernelFile = QStringLiteral("/proc/self/cmdline");
    // The expected contents are read through QFile, independently of the code under test. The
    // command line of this process stays the same between the reads.
    QFile reference(kernelFile);
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QByteArray contents = reference.readAll();
    // These two conditions make the checks below meaningful: the stated size must be 0, and the
    // contents must exceed the bound of 3 used last.
    ASSERT_EQ(QFileInfo(kernelFile).size(), 0);
    ASSERT_GT(contents.size(), 3);
    EXPECT_EQ(FileSystem::readFile(kernelFile), contents);
    // A bound equal to the true length passes and 3 fails, so the bound has to count the bytes
    // read. Checked against the stated size of 0, the last call would have been accepted.
    EXPECT_EQ(FileSystem::readFile(kernelFile, contents.size()), contents);
    EXPECT_EQ(failure([&] { FileSystem::readFile(kernelFile, 3); }),
              FileError(EFBIG, kernelFile).description());
}

// Every entry but "." and "..", hidden ones included; a link counts as what it points to.
TEST_F(FileSystemTest, AFolderListingNamesEveryEntryAndTellsRegularFiles) {
    writeFile(in(QStringLiteral("plain.json")), "{}");
    writeFile(in(QStringLiteral(".hidden")), "x");
    writeFile(in(QStringLiteral("名前.png")), "x");
    ASSERT_TRUE(QFile::link(in(QStringLiteral("plain.json")), in(QStringLiteral("link.json"))));
    // The target does not exist, yet the link can be made. It must be listed as a link but not as
    // a regular file.
    ASSERT_TRUE(QFile::link(in(QStringLiteral("gone")), in(QStringLiteral("dangling.json"))));
    // The result is ignored because some kinds cannot be made without root. That is why the full
    // list of names is compared with what QDir finds, not with a fixed list.
    for (const SpecialFile &special : specialFiles())
        special.make(in(QString::fromLatin1(special.kind)));
    QStringList names, regular, links;
    for (const FileSystem::FolderEntry &entry : FileSystem::folderListing(temp.path())) {
        names.append(entry.name);
        if (entry.isRegularFile)
            regular.append(entry.name);
        if (entry.isLink)
            links.append(entry.name);
    }
    // A folder is read in no promised order, so the lists are sorted before they are compared.
    names.sort();
    regular.sort();
    links.sort();
    // QDir::System is needed for QDir to include pipes, device nodes and dangling links.
    EXPECT_EQ(names, QDir(temp.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name));
    // link.json counts as regular through its target, while the dangling link and the link to a
    // pipe do not.
    EXPECT_EQ(regular, (QStringList{QStringLiteral(".hidden"), QStringLiteral("link.json"),
                                    QStringLiteral("plain.json"), QStringLiteral("名前.png")}));
    EXPECT_EQ(links, (QStringList{QStringLiteral("dangling.json"), QStringLiteral("link to a pipe"),
                                  QStringLiteral("link.json")}));
}

TEST_F(FileSystemTest, ACopyNeverReplacesAFile) {
    writeFile(in(QStringLiteral("a.png")), "source");
    writeFile(in(QStringLiteral("b.png")), "kept");
    // The error names the destination, since that is the path in the way.
    EXPECT_EQ(
        failure([&] { FileSystem::copyFile(in(QStringLiteral("a.png")), in(QStringLiteral("b.png"))); }),
        QStringLiteral("同じ名前のものが既にあります: ") + in(QStringLiteral("b.png")));
    EXPECT_EQ(readFile(in(QStringLiteral("b.png"))), QByteArray("kept"));
    FileSystem::copyFile(in(QStringLiteral("a.png")), in(QStringLiteral("c.png")));
    EXPECT_EQ(readFile(in(QStringLiteral("c.png"))), QByteArray("source"));
}

// A copy made ahead appears only once it is linked in, never over a file, and leaves nothing
// behind when it is dropped unnamed.
TEST_F(FileSystemTest, AnUnnamedFileAppearsOnlyUnderTheFreeNameItIsGiven) {
    writeFile(in(QStringLiteral("b.png")), "kept");
    {
        // The inner block destroys this copy while it still has no name, so the listing below also
        // proves that it left nothing.
        std::optional<FileSystem::UnnamedFile> dropped =
            FileSystem::UnnamedFile::holding(temp.path(), "gone");
        ASSERT_TRUE(dropped);
    }
    std::optional<FileSystem::UnnamedFile> copy = FileSystem::UnnamedFile::holding(temp.path(), "made ahead");
    ASSERT_TRUE(copy);
    // The second copy already holds its contents at this point, yet the folder shows only b.png.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("b.png")});
    using enum FileSystem::UnnamedFile::Linking;
    // A taken name is an answer and not an end: the same copy can still be linked under another
    // name, as c.png shows.
    EXPECT_EQ(copy->linkAs(in(QStringLiteral("b.png"))), taken);
    EXPECT_EQ(readFile(in(QStringLiteral("b.png"))), QByteArray("kept"));
    EXPECT_EQ(copy->linkAs(in(QStringLiteral("c.png"))), linked);
    EXPECT_EQ(readFile(in(QStringLiteral("c.png"))), QByteArray("made ahead"));
    // Once linked, a further attempt gives failed even though d.png is free, and the listing
    // confirms that no second name appeared.
    EXPECT_EQ(copy->linkAs(in(QStringLiteral("d.png"))), failed) << "linked once only";
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("b.png"), QStringLiteral("c.png")}));
    // A folder that does not exist gives an empty optional rather than an exception, so the caller
    // can choose another way.
    EXPECT_FALSE(FileSystem::UnnamedFile::holding(in(QStringLiteral("absent")), "x"));
}

// The system's English never reaches the user: each failure says in Japanese what went wrong, and
// where.
TEST_F(FileSystemTest, FailuresAreDescribedInJapaneseNamingThePath) {
    const QString plain = writeFile(in(QStringLiteral("plain")), "x");
    const QString missing = in(QStringLiteral("missing"));
    // Each row pairs an action with its exact message. The lambdas capture the local paths by
    // reference, which holds because they run before this test returns.
    const struct {
        const char *what;
        std::function<void()> action;
        QString expected;
    } cases[] = {
        {"list a missing folder", [&] { FileSystem::folderEntries(missing); },
         QStringLiteral("ファイルまたはフォルダが見つかりません: ") + missing},
        {"list a file", [&] { FileSystem::folderEntries(plain); },
         QStringLiteral("フォルダでないものがパスに含まれています: ") + plain},
        {"make a folder below a file", [&] { FileSystem::makeFolder(plain + QStringLiteral("/inside")); },
         QStringLiteral("フォルダでないものがパスに含まれています: ") + plain + QStringLiteral("/inside")},
        {"write into a missing folder",
         [&] { FileSystem::writeAtomically(missing + QStringLiteral("/a.json"), "{}"); },
         QStringLiteral("ファイルまたはフォルダが見つかりません: ") + missing + QStringLiteral("/a.json")},
        {"read a missing file", [&] { FileSystem::readFile(missing); },
         QStringLiteral("ファイルまたはフォルダが見つかりません: ") + missing},
        {"copy a missing file", [&] { FileSystem::copyFile(missing, in(QStringLiteral("b"))); },
         QStringLiteral("ファイルまたはフォルダが見つかりません: ") + missing},
        {"remove a missing file", [&] { FileSystem::removeFile(missing); },
         QStringLiteral("ファイルまたはフォルダが見つかりません: ") + missing},
    };
    // The path in each message is the one the caller passed: the write names missing/a.json, not a
    // temporary file or the missing folder, and the folder made below a file names plain/inside.
    for (const auto &c : cases)
        EXPECT_EQ(failure(c.action), c.expected) << c.what;
}

TEST(FileSystemPaths, AUserPathIsMadeAbsoluteSoThatNoNameReadsAsAnEmbeddedResource) {
    // Relative paths are resolved against the current folder, so the expected values are built
    // from it and hold wherever the tests are run.
    const QString here = QDir::currentPath();
    // Qt takes a path that begins with ":" as an embedded resource. With the current folder in
    // front, ":shot.png" names a file on disk. The other rows show "shots/.." and "/./" being
    // folded away, and a path that is already absolute getting no prefix.
    const struct {
        QString given;
        QString expected;
    } cases[] = {
        {QStringLiteral(":shot.png"), here + QStringLiteral("/:shot.png")},
        {QStringLiteral(":/icons/shot.png"), here + QStringLiteral("/:/icons/shot.png")},
        {QStringLiteral("shots/../a.png"), here + QStringLiteral("/a.png")},
        {QStringLiteral("/abs/./a.png"), QStringLiteral("/abs/a.png")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSystem::absolutePath(c.given), c.expected) << c.given.toStdString();
}

} // namespace
