// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// A made-up travel app's home screen in Japanese, drawn at the resolution of a 6.3-inch phone
// (1206 × 2622), to stand in for a user's screenshot in the README picture.
namespace SampleAppScreen {

QImage draw();

} // namespace SampleAppScreen
