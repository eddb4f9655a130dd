// SPDX-License-Identifier: MIT
#include "model/background_kind.h"

// Turns a background choice into its Japanese display texts and lists the choices; transparent
// leaves each switch by break and shares the last return, which also answers for a value outside
// the enumerators.
QString BackgroundKind::rawValue() const {
    switch (value_) {
    case solid:
        return QStringLiteral("単色");
    case gradient:
        return QStringLiteral("グラデーション");
    case transparent:
        break;
    }
    return QStringLiteral("透明");
}

QString BackgroundKind::shortName() const {
    switch (value_) {
    case solid:
        return QStringLiteral("単色");
    case gradient:
        return QStringLiteral("グラデ");
    case transparent:
        break;
    }
    return QStringLiteral("透明");
}

QList<BackgroundKind> BackgroundKind::allCases() {
    return {solid, gradient, transparent};
}
