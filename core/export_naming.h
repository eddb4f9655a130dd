// SPDX-License-Identifier: MIT
#pragma once

#include "pixel_size.h"

#include <QString>
#include <optional>

// The name proposed for a framed PNG, shared by the command line and the window; each caller
// chooses its own base and model text.
namespace ExportNaming {

// {base}_{model}[_WxH].png with every '/' and ':' turned into '-', so the name stays one plain
// file name.
QString fileName(const QString &base, const QString &model, const std::optional<PixelSize> &canvas);

} // namespace ExportNaming
