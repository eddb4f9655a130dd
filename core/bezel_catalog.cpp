// SPDX-License-Identifier: MIT
#include "bezel_catalog.h"

#include <QHash>
#include <algorithm>

namespace BezelCatalog {

QList<BezelModelGroup> groups(const QList<Bezel> &bezels) {
    QList<BezelModelGroup> result;
    // Keyed by the composed form so that canonically equal model names share one group.
    QHash<QString, qsizetype> indexByModel;
    for (const Bezel &bezel : bezels) {
        const QString model = bezel.modelName();
        const QString key = model.normalized(QString::NormalizationForm_C);
        const auto found = indexByModel.constFind(key);
        if (found == indexByModel.constEnd()) {
            // The size before the append is the index the new group will get, 0 for the first
            // model and 1 for the second, so this must precede the append. An index stays valid
            // when result reallocates; a pointer would not.
            indexByModel.insert(key, result.size());
            // The group keeps the first bezel's spelling of the model, not the normalized key.
            result.append(BezelModelGroup{model, {bezel}});
        } else {
            result[*found].bezels.append(bezel);
        }
    }
    return result;
}

QList<DeviceCategory> categories(const QList<BezelModelGroup> &groups) {
    QList<DeviceCategory> result;
    // Looping over categories outside and groups inside gives allCases order, whatever order the
    // groups have.
    for (const DeviceCategory category : DeviceCategory::allCases()) {
        const bool occurs =
            std::any_of(groups.begin(), groups.end(),
                        [category](const BezelModelGroup &group) { return group.category() == category; });
        if (occurs)
            result.append(category);
    }
    return result;
}

} // namespace BezelCatalog
