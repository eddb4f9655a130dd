// SPDX-License-Identifier: MIT
#include "bezel_naming.h"

#include "text.h"

#include <QRegularExpression>

namespace BezelNaming {

namespace {

// Reads model, colour, orientation and variant out of a bezel's file name, with the folder name as
// a second source. parse() cuts the name into parts, takes the orientation words out, decides
// which text is the model and leaves the rest to describe(), which sorts it into model additions,
// variant and colour. Orientation has to go first, since any word left over would end up in the
// colour. The separator needs its spaces, so the hyphen in 13-inch does not split a name.
const QString partSeparator = QStringLiteral(" - ");

struct Inline {
    QString model;
    std::optional<QString> color;
};

// One-part names that carry model and colour without separators.
std::optional<Inline> splitInline(const QString &part) {
    // The lazy match stops at the first -inch followed by a space, and the lookahead keeps that
    // space out of the model. "MacBook Air 13-inch Silver" gives the model "MacBook Air 13-inch"
    // and the colour "Silver".
    static const QRegularExpression inchWithMore(QStringLiteral("^.+?-inch(?= )"));
    static const QRegularExpression inchAtEnd(QStringLiteral("^.+-inch$"));
    static const QRegularExpression displayBackground(QStringLiteral(" On (Dark|Light) Background$"));

    if (const QRegularExpressionMatch match = inchWithMore.match(part); match.hasMatch()) {
        const QString tail = Text::trimmed(part.mid(match.capturedEnd()));
        if (!tail.isEmpty())
            return Inline{match.captured(), tail};
    }
    if (inchAtEnd.match(part).hasMatch())
        return Inline{part, std::nullopt};
    // The colour keeps the word Background: a name ending in " On Dark Background" yields "Dark
    // Background", and the text before it is the model.
    if (const QRegularExpressionMatch match = displayBackground.match(part); match.hasMatch())
        return Inline{part.left(match.capturedStart()), match.captured().remove(QStringLiteral(" On "))};
    return std::nullopt;
}

// Whether a folder name describes the same model as a file name, whatever the spacing and punctuation.
bool related(const QString &a, const QString &b) {
    const auto norm = [](const QString &text) {
        QString letters;
        for (const QChar c : text.toLower())
            if (c.isLetterOrNumber())
                letters.append(c);
        return letters;
    };
    const QString na = norm(a);
    const QString nb = norm(b);
    // Every string contains the empty one, so without this test a name made only of punctuation
    // would be related to everything.
    if (na.isEmpty() || nb.isEmpty())
        return false;
    return na.contains(nb) || nb.contains(na);
}

// Cuts at the last dot, so earlier dots stay in the name. Without a dot the name is returned
// whole.
QString withoutExtension(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QStringList trimmedParts(const QString &base) {
    QStringList parts;
    for (const QString &part : base.split(partSeparator)) {
        const QString trimmed = Text::trimmed(part);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

// Takes the orientation words out of parts; a later word overrides an earlier one.
std::optional<BezelOrientation> takeOrientation(QStringList &parts) {
    static const QString portraitSuffix = QStringLiteral(" portrait");
    static const QString landscapeSuffix = QStringLiteral(" landscape");
    std::optional<BezelOrientation> orientation;
    QStringList kept;
    for (const QString &part : std::as_const(parts)) {
        // Lower case serves only for comparing; what is kept is cut from the original part, so
        // "iPhone 15 Portrait" leaves "iPhone 15" with its capitals.
        const QString lower = part.toLower();
        if (lower == u"portrait") {
            orientation = BezelOrientation::portrait;
        } else if (lower == u"landscape") {
            orientation = BezelOrientation::landscape;
        } else if (lower.endsWith(portraitSuffix)) {
            orientation = BezelOrientation::portrait;
            kept.append(Text::trimmed(part.chopped(portraitSuffix.size())));
        } else if (lower.endsWith(landscapeSuffix)) {
            orientation = BezelOrientation::landscape;
            kept.append(Text::trimmed(part.chopped(landscapeSuffix.size())));
        } else {
            kept.append(part);
        }
    }
    parts = kept;
    return orientation;
}

// Model, colour and variant from the model candidate and the parts that follow it.
BezelMeta describe(const QString &candidate, QStringList rest,
                   const std::optional<BezelOrientation> &orientation) {
    static const QRegularExpression watchSize(QStringLiteral("^\\d+mm$"));
    static const QRegularExpression generation(QStringLiteral("^\\d+(st|nd|rd|th) Gen( \\(\\d{4}\\))?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QString watchPrefix = QStringLiteral("AW ");

    // If nothing is left once the prefix is gone, there is no model to attach the rest to, and
    // only the orientation is reported.
    QString model = officialName(candidate);
    if (model.isEmpty())
        return {std::nullopt, std::nullopt, orientation, std::nullopt};
    // Each pattern may claim the part now in front, size before generation, and what it takes can
    // no longer be read as a colour. "AW Ultra" followed by "49mm" becomes "AW Ultra 49mm", and
    // the next step writes out the prefix.
    for (const QRegularExpression *suffix : {&watchSize, &generation})
        if (!rest.isEmpty() && suffix->match(rest.first()).hasMatch())
            model += u' ' + rest.takeFirst();
    if (model.startsWith(watchPrefix))
        model = QStringLiteral("Apple Watch ") + model.mid(watchPrefix.size());
    // Drops parts that merely repeat the finished model, which would otherwise become its colour.
    // It must run after the additions above, as it compares with the complete name.
    rest.removeIf([&model](const QString &part) { return Text::equalIgnoringCase(part, model); });
    if (rest.isEmpty())
        return {model, std::nullopt, orientation, std::nullopt};

    // Joining lets a variant be found whether it has its own part or shares one with the colour:
    // "Black" plus "Inner Open" and a single "Black Inner Open" both give the colour Black and the
    // variant Inner Open.
    const QString joined = rest.join(u' ');
    const QString lowerJoined = joined.toLower();
    for (const QString &variant : knownVariants()) {
        if (Text::equalIgnoringCase(joined, variant))
            return {model, std::nullopt, orientation, variant};
        // The leading space demands a whole word before the variant, and the extra 1 chopped below
        // is that space.
        if (lowerJoined.endsWith(u' ' + variant.toLower()))
            return {model, Text::trimmed(joined.chopped(variant.size() + 1)), orientation, variant};
    }
    return {model, joined, orientation, std::nullopt};
}

} // namespace

// Strips leading "bezel" prefixes, repeated ones too: "Bezel-bezel_iPhone 15" becomes "iPhone 15".
// A separator must follow the word, so "Bezel" alone stays as it is. The result can be empty,
// which describe() checks for.
QString officialName(const QString &name) {
    static const QRegularExpression bezelPrefix(QStringLiteral("^bezel[-_ ]+"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString result = Text::trimmed(name);
    if (!result.startsWith(u"bezel", Qt::CaseInsensitive)) // spares most names the match
        return result;
    for (QRegularExpressionMatch match = bezelPrefix.match(result); match.hasMatch();
         match = bezelPrefix.match(result))
        result.remove(0, match.capturedLength());
    return Text::trimmed(result);
}

// The order carries meaning: BezelModelGroup lists and defaults to variants in this order, and
// variantLabel() finds its labels by the same index.
const QStringList &knownVariants() {
    static const QStringList variants{QStringLiteral("Inner Open"), QStringLiteral("Outer Closed"),
                                      QStringLiteral("Outer Open")};
    return variants;
}

QString variantLabel(const QString &variant) {
    // Must stay parallel to knownVariants(), with one label for each entry in the same order. A
    // variant not listed there is shown under its own name.
    static const QStringList labels{QStringLiteral("内側の画面・開く"), QStringLiteral("外側の画面・閉じる"),
                                    QStringLiteral("外側の画面・開く")};
    for (qsizetype i = 0; i < knownVariants().size(); ++i)
        if (Text::equal(variant, knownVariants().at(i)))
            return labels.at(i);
    return variant;
}

// Entries have to be lower case, because isGenericFolder() lowers the name before looking it up.
const QSet<QString> &genericFolderNames() {
    static const QSet<QString> names{QStringLiteral("png"), QStringLiteral("photoshop"),
                                     QStringLiteral("portrait"), QStringLiteral("landscape")};
    return names;
}

bool isGenericFolder(const QString &name) {
    const QString lower = name.toLower();
    return name.isEmpty() || genericFolderNames().contains(lower) || lower.startsWith(u"bezel");
}

BezelMeta parse(const QString &fileName, const std::optional<QString> &folderName) {
    QStringList parts = trimmedParts(withoutExtension(fileName));
    const std::optional<BezelOrientation> orientation = takeOrientation(parts);
    // A generic folder counts as none from here on, so a folder named PNG never becomes a model.
    const std::optional<QString> folder =
        folderName && !isGenericFolder(*folderName) ? folderName : std::optional<QString>();

    // Two or more parts describe themselves, and the folder is ignored. "iPhone 15 - Black -
    // Portrait.png" reaches this point as "iPhone 15" and "Black", with portrait already taken
    // out.
    if (parts.size() >= 2)
        return describe(parts.first(), parts.mid(1), orientation);
    if (parts.size() == 1) {
        const QString &part = parts.first();
        if (const std::optional<Inline> split = splitInline(part))
            return describe(split->model, split->color ? QStringList{*split->color} : QStringList(),
                            orientation);
        if (folder) {
            // A part related to the folder is itself the model, and its wording wins: "iPhone 15
            // Pro" in a folder "iPhone 15" stays "iPhone 15 Pro". An unrelated part such as
            // "Black" becomes the detail of the folder's model.
            if (related(*folder, part))
                return describe(part, {}, orientation);
            return describe(*folder, {part}, orientation);
        }
        // Without a usable folder, a lone part is accepted as a model only if the name also held
        // an orientation. Otherwise the result is left empty rather than guessed.
        if (orientation)
            return describe(part, {}, orientation);
        return {};
    }
    // Nothing but orientation words, or nothing at all, was in the file name: "Portrait.png" in a
    // folder "iPad Air" takes its model from the folder.
    if (folder)
        return describe(*folder, {}, orientation);
    return {std::nullopt, std::nullopt, orientation, std::nullopt};
}

} // namespace BezelNaming
