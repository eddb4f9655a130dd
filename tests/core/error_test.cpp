// SPDX-License-Identifier: MIT
#include "bezel_detector.h"
#include "bezel_library.h"
#include "composer.h"
#include "image_file.h"

#include <gtest/gtest.h>

namespace {

// Two failures of one class compare by their case alone; each can be caught as an Error.
template <typename E> void expectComparedByCase(typename E::Case a, typename E::Case b) {
    EXPECT_TRUE(E(a) == E(a));
    EXPECT_FALSE(E(a) == E(b));
    EXPECT_EQ(E(b).errorCase(), b);
    const Error &general = E(a);
    EXPECT_FALSE(general.description().isEmpty());
}

} // namespace

TEST(CaseError, EveryFailureClassComparesByCase) {
    expectComparedByCase<ImageFileError>(ImageFileError::Case::cannotDecode,
                                         ImageFileError::Case::cannotWrite);
    expectComparedByCase<BezelDetectorError>(BezelDetectorError::Case::cannotReadPixels,
                                             BezelDetectorError::Case::noScreenRegion);
    expectComparedByCase<ComposeError>(ComposeError::Case::contextCreationFailed,
                                       ComposeError::Case::imageCreationFailed);
    expectComparedByCase<BezelLibraryError>(BezelLibraryError::Case::notPNG,
                                            BezelLibraryError::Case::notFound);
}
