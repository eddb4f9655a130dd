// SPDX-License-Identifier: MIT
#include "bezel_naming.h"

#include "text.h"

#include <QRegularExpression>

namespace BezelNaming {

QString officialName(const QString &name) {
    static const QRegularExpression bezelPrefix(QStringLiteral("^bezel[-_ ]+"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString result = Text::trimmed(name);
    for (QRegularExpressionMatch match = bezelPrefix.match(result); match.hasMatch();
         match = bezelPrefix.match(result))
        result.remove(0, match.capturedLength());
    return Text::trimmed(result);
}

} // namespace BezelNaming
