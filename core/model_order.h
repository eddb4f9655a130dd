// SPDX-License-Identifier: MIT
#pragma once

#include "bezel_model_group.h"

// Newest-first order of models, estimated from their names.
namespace ModelOrder {

// release year x 100 + tier, or 0 when no year is known.
double score(const QString &modelName);
// Stable: higher score first, equal scores by descending localized name order.
QList<BezelModelGroup> sortedNewestFirst(const QList<BezelModelGroup> &groups);

} // namespace ModelOrder
