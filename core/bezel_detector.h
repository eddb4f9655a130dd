// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "error.h"

#include <QImage>

enum class BezelDetectorErrorCase { cannotReadPixels, noScreenRegion };

class BezelDetectorError : public CaseError<BezelDetectorErrorCase> {
public:
    explicit BezelDetectorError(Case errorCase);
};

// Finds a bezel's screen window: the transparent region enclosed by the opaque frame.
namespace BezelDetector {

// Throws BezelDetectorError.
Aperture detect(const QImage &image);

} // namespace BezelDetector
