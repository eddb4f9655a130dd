// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

// Groups the library's bezels by model.
namespace BezelCatalog {

// One group per modelName, in order of first appearance.
QList<BezelModelGroup> groups(const QList<Bezel> &bezels);
// The categories that occur, in DeviceCategory order.
QList<DeviceCategory> categories(const QList<BezelModelGroup> &groups);

} // namespace BezelCatalog
