// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "error.h"

#include <QImage>

class BezelDetectorError : public Error {
public:
    enum class Case { cannotReadPixels, noScreenRegion };

    explicit BezelDetectorError(Case errorCase);
    Case errorCase() const { return case_; }
    friend bool operator==(const BezelDetectorError &a, const BezelDetectorError &b) {
        return a.case_ == b.case_;
    }

private:
    Case case_;
};

// Finds a bezel's screen window: the transparent region enclosed by the opaque frame.
namespace BezelDetector {

// Throws BezelDetectorError.
Aperture detect(const QImage &image);

} // namespace BezelDetector
