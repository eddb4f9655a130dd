// SPDX-License-Identifier: MIT
#include "bezel_detector.h"
#include "bezel_library.h"
#include "composer.h"
#include "image_file.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Two failures of one class compare by their case alone; each can be caught as an Error.
template <typename E> void expectComparedByCase(typename E::Case a, typename E::Case b) {
    // Each side is a separate object, so equality has to come from the case and not from identity.
    EXPECT_TRUE(E(a) == E(a));
    EXPECT_FALSE(E(a) == E(b));
    EXPECT_EQ(E(b).errorCase(), b);
    // Binding to the base class compiles only if E derives from Error, and the reference keeps the
    // temporary alive for the next line.
    const Error &general = E(a);
    EXPECT_FALSE(general.description().isEmpty());
}

} // namespace

TEST(CaseError, EveryFailureClassComparesByCase) {
    // E has to be spelled out, since it cannot be deduced from the nested type E::Case.
    expectComparedByCase<ImageFileError>(ImageFileError::Case::cannotDecode,
                                         ImageFileError::Case::cannotWrite);
    expectComparedByCase<BezelDetectorError>(BezelDetectorError::Case::cannotReadPixels,
                                             BezelDetectorError::Case::noScreenRegion);
    expectComparedByCase<ComposeError>(ComposeError::Case::contextCreationFailed,
                                       ComposeError::Case::imageCreationFailed);
    expectComparedByCase<BezelLibraryError>(BezelLibraryError::Case::notPNG,
                                            BezelLibraryError::Case::notFound);
}

// Whatever the system reports, the user reads Japanese: no errno number is left to the system's
// English message, and neither is an exception of the standard library.
TEST(FileError, EverySystemErrorIsDescribedInJapaneseAfterWhichThePathFollows) {
    const QString path = QStringLiteral("/data/Pavilo/Bezels");
    // Runs from 1 to 133; 0 is left out because it means no error.
    for (int errorNumber = 1; errorNumber < 134; ++errorNumber) {
        const QString description = FileError(errorNumber, path).description();
        // Fatal on failure, because the next step cuts off the path and the two characters ": " by
        // length and would cut the wrong text otherwise.
        ASSERT_TRUE(description.endsWith(QStringLiteral(": ") + path)) << description.toStdString();
        const QString reason = description.chopped(path.size() + 2);
        // The path holds Latin letters itself, so only the reason before it is searched. A single
        // ASCII letter counts as English.
        const bool english = std::any_of(reason.begin(), reason.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        });
        // An empty reason has no letter to find, so it needs its own condition.
        EXPECT_FALSE(english || reason.isEmpty()) << "errno " << errorNumber << ": " << reason.toStdString();
    }
    EXPECT_EQ(FileError(EACCES, path).description(), QStringLiteral("アクセス権がありません: ") + path);
    EXPECT_EQ(FileError(ENOTDIR, path).description(),
              QStringLiteral("フォルダでないものがパスに含まれています: ") + path);
}

TEST(UserDescription, IsTheErrorsOwnTextOrAJapaneseOneForTheStandardLibrarysExceptions) {
    // An Error supplies its own text. For the others the what() text is not shown: bad_alloc has a
    // sentence of its own, and the runtime_error gets the general one.
    EXPECT_EQ(userDescription(ImageFileError(ImageFileError::Case::cannotWrite)),
              QStringLiteral("PNG の書き出しに失敗しました"));
    EXPECT_EQ(userDescription(std::bad_alloc()), QStringLiteral("メモリが足りません"));
    EXPECT_EQ(userDescription(std::runtime_error("filesystem error: cannot open")),
              QStringLiteral("予期しないエラーが起きました"));
}
