// SPDX-License-Identifier: MIT
#include "export_naming.h"

namespace ExportNaming {

// Builds the proposed name and replaces separators last, so those inside base or model are caught:
// "a/b" and "X" give "a-b_X.png".
QString fileName(const QString &base, const QString &model, const std::optional<PixelSize> &canvas) {
    QString name = base + u'_' + model;
    if (canvas)
        name += u'_' + QString::number(canvas->width) + u'x' + QString::number(canvas->height);
    name += QStringLiteral(".png");
    return name.replace(u'/', u'-').replace(u':', u'-');
}

} // namespace ExportNaming
