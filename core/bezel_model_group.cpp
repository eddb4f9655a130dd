// SPDX-License-Identifier: MIT
#include "bezel_model_group.h"

#include "aspect_matcher.h"
#include "bezel_naming.h"
#include "text.h"

#include <algorithm>

namespace {

// Answers a group's menus and turns a partial choice of variant, orientation and colour into one
// stored bezel. Nearly every choice starts from pool(), which fixes the variant; pick() then
// narrows by orientation and colour, giving up a wish that nothing meets, and selection() adds the
// orientation to show. bestSelection() and bestMatch() run those steps per orientation and keep
// the result whose aperture lies nearest the screenshot's aspect ratio. Nothing is cached, so each
// call reads the current bezel list.
bool has(const std::optional<QString> &value, const QString &wanted) {
    return value && Text::equal(*value, wanted);
}

bool containsText(const QStringList &list, const QString &wanted) {
    return std::any_of(list.begin(), list.end(),
                       [&](const QString &item) { return Text::equal(item, wanted); });
}

// Plain code-point order, so that the result does not depend on the user's locale.
bool codePointLess(const QString &a, const QString &b) {
    // Composing first makes an accented letter and its letter-plus-mark spelling sort alike. UCS-4
    // is needed because comparing UTF-16 units would put characters beyond U+FFFF, stored as
    // surrogates, ahead of U+E000 to U+FFFF.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

bool hasOrientation(const QList<Bezel> &bezels, BezelOrientation orientation) {
    return std::any_of(bezels.begin(), bezels.end(), [orientation](const Bezel &bezel) {
        return bezel.effectiveOrientation() == orientation;
    });
}

QList<BezelOrientation> orientationsOf(const QList<Bezel> &bezels) {
    QList<BezelOrientation> result;
    // The order of this list is the order of the result, so portrait comes first whatever the
    // order of the bezels.
    for (const BezelOrientation orientation : {BezelOrientation::portrait, BezelOrientation::landscape})
        if (hasOrientation(bezels, orientation))
            result.append(orientation);
    return result;
}

// The list must not be empty, since without a portrait bezel the first one is read unchecked.
// Callers pass a pool or a filtered list that falls back to it.
Bezel firstPortraitOrFirst(const QList<Bezel> &bezels) {
    const auto portrait = std::find_if(bezels.begin(), bezels.end(), [](const Bezel &bezel) {
        return bezel.effectiveOrientation() == BezelOrientation::portrait;
    });
    return portrait != bezels.end() ? *portrait : bezels.first();
}

BezelOrientation other(BezelOrientation orientation) {
    return orientation == BezelOrientation::portrait ? BezelOrientation::landscape
                                                     : BezelOrientation::portrait;
}

// Of the (value, difference) pairs with a difference, the one with the smallest; the earlier on ties.
template <typename T> struct Scored {
    T value;
    double difference;
};

// An empty list gives nothing. min_element returns the first of equal minima, which is what lets
// the order of scoring decide ties.
template <typename T> std::optional<Scored<T>> smallest(const QList<Scored<T>> &scored) {
    const auto best =
        std::min_element(scored.begin(), scored.end(),
                         [](const Scored<T> &a, const Scored<T> &b) { return a.difference < b.difference; });
    return best != scored.end() ? std::optional(*best) : std::nullopt;
}

// Turning is only worth it when it brings the aspect ratio clearly closer.
constexpr double unturnedPreference = 0.005;

} // namespace

DeviceCategory BezelModelGroup::category() const {
    return DeviceCategory::of(model);
}

bool BezelModelGroup::allowsRotation() const {
    return category().rotates();
}

// Each variant is listed once, in the spelling met first. Known variants follow the order of
// knownVariants(), not that of the bezels, and the others are sorted after them. The first entry
// matters beyond the menu, because pool() uses it as the default.
QStringList BezelModelGroup::variants() const {
    QStringList present;
    for (const Bezel &bezel : bezels)
        if (bezel.variant && !containsText(present, *bezel.variant))
            present.append(*bezel.variant);
    QStringList result;
    for (const QString &known : BezelNaming::knownVariants())
        if (containsText(present, known))
            result.append(known);
    QStringList others;
    for (const QString &variant : present)
        if (!containsText(BezelNaming::knownVariants(), variant))
            others.append(variant);
    std::sort(others.begin(), others.end(), codePointLess);
    return result + others;
}

// The bezels of one variant, or all of them when none has a variant. Once a single bezel has one,
// those without are left out. As the default is taken from the variants present, a group with
// bezels never yields an empty pool.
QList<Bezel> BezelModelGroup::pool(const std::optional<QString> &variant) const {
    const QStringList all = variants();
    if (all.isEmpty())
        return bezels;
    // A variant this group lacks, perhaps kept from another model, counts as no wish: with Outer
    // Closed and Outer Open present, asking for Inner Open gives Outer Closed.
    const QString chosen = variant && containsText(all, *variant) ? *variant : all.first();
    QList<Bezel> result;
    for (const Bezel &bezel : bezels)
        if (has(bezel.variant, chosen))
            result.append(bezel);
    return result;
}

Bezel BezelModelGroup::representative() const {
    const QList<Bezel> candidates = pool(std::nullopt);
    return candidates.isEmpty() ? bezels.first() : firstPortraitOrFirst(candidates);
}

QList<BezelOrientation> BezelModelGroup::orientations() const {
    return orientationsOf(bezels);
}

QList<BezelOrientation> BezelModelGroup::orientations(const std::optional<QString> &variant) const {
    return orientationsOf(pool(variant));
}

// Colours keep the order of the bezels, each listed once. Bezels without a colour add nothing, so
// an empty result does not prove that none is drawn in this orientation.
QStringList BezelModelGroup::colors(BezelOrientation orientation,
                                    const std::optional<QString> &variant) const {
    QStringList result;
    for (const Bezel &bezel : pool(variant))
        if (bezel.effectiveOrientation() == orientation && bezel.color && !containsText(result, *bezel.color))
            result.append(*bezel.color);
    return result;
}

// Orientation outranks colour: with a black portrait and a silver landscape bezel, asking for
// portrait and silver returns the black one. Each wish that cannot be met is dropped, so a group
// with bezels always gets an answer.
Bezel BezelModelGroup::pick(const std::optional<BezelOrientation> &orientation,
                            const std::optional<QString> &color,
                            const std::optional<QString> &variant) const {
    const QList<Bezel> all = pool(variant);
    QList<Bezel> candidates;
    if (orientation) {
        std::copy_if(all.begin(), all.end(), std::back_inserter(candidates),
                     [&](const Bezel &bezel) { return bezel.effectiveOrientation() == *orientation; });
    }
    // Reached both when no orientation was asked for and when none is drawn that way. In the
    // second case the bezel returned has the other orientation, which selection() relies on to
    // find one to turn.
    if (candidates.isEmpty())
        candidates = all;
    if (color) {
        const auto match = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const Bezel &bezel) { return has(bezel.color, *color); });
        if (match != candidates.end())
            return *match;
    }
    return firstPortraitOrFirst(candidates);
}

// The picked bezel may be drawn the other way. Where rotation is allowed the requested orientation
// is still passed on, and the mismatch between the two is what makes the selection a turned one.
BezelSelection BezelModelGroup::selection(BezelOrientation orientation, const std::optional<QString> &color,
                                          const std::optional<QString> &variant) const {
    const Bezel registered = pick(orientation, color, variant);
    // Only phones and tablets are ever drawn turned; other devices keep the orientation they were drawn in.
    return {registered, allowsRotation() ? orientation : registered.effectiveOrientation()};
}

QList<BezelOrientation> BezelModelGroup::selectableOrientations(const std::optional<QString> &variant) const {
    if (allowsRotation())
        return {BezelOrientation::portrait, BezelOrientation::landscape};
    return orientations(variant);
}

QStringList BezelModelGroup::selectableColors(BezelOrientation orientation,
                                              const std::optional<QString> &variant) const {
    const QStringList own = colors(orientation, variant);
    // The last test separates two reasons for an empty list. If bezels are drawn this way but
    // carry no colour, the list stays empty, because selection() would use those and turn nothing.
    if (!own.isEmpty() || !allowsRotation() || hasOrientation(pool(variant), orientation))
        return own;
    // No bezel is drawn this way: offer the colours of those that would be turned to it.
    return colors(other(orientation), variant);
}

// Both orientations are tried even if only one is drawn, so a phone with just a portrait bezel
// also competes as a turned landscape one. Without rotation both tries may yield the same bezel,
// which is harmless.
BezelSelection BezelModelGroup::bestSelection(qint64 screenshotWidth, qint64 screenshotHeight,
                                              const std::optional<QString> &color,
                                              const std::optional<QString> &variant) const {
    QList<Scored<BezelSelection>> scored;
    for (const BezelOrientation orientation : {BezelOrientation::portrait, BezelOrientation::landscape}) {
        const BezelSelection candidate = selection(orientation, color, variant);
        const auto difference = AspectMatcher::relativeDifference(screenshotWidth, screenshotHeight,
                                                                  candidate.resolved().aperture);
        // A candidate without a computable difference drops out instead of counting as a perfect
        // or hopeless fit.
        if (difference)
            scored.append({candidate, *difference});
    }
    const auto best = smallest(scored);
    // With nothing to compare, the orientation of the bezel pick() prefers is passed back in, so
    // the fallback is never a turned bezel.
    if (!best)
        return selection(pick(std::nullopt, color, variant).effectiveOrientation(), color, variant);
    if (best->value.isRotated()) {
        QList<Scored<BezelSelection>> unturned;
        std::copy_if(scored.begin(), scored.end(), std::back_inserter(unturned),
                     [](const Scored<BezelSelection> &entry) { return !entry.value.isRotated(); });
        const auto keep = smallest(unturned);
        // Differences are compared with a margin of 0.005. If the turned bezel is off by 0.010, an
        // unturned one at 0.014 is kept, while one at 0.016 loses to it. This also settles exact
        // ties in favour of the unturned bezel.
        if (keep && keep->difference <= best->difference + unturnedPreference)
            return keep->value;
    }
    return best->value;
}

Bezel BezelModelGroup::bestMatch(qint64 screenshotWidth, qint64 screenshotHeight,
                                 const std::optional<QString> &color,
                                 const std::optional<QString> &variant) const {
    QList<Scored<Bezel>> scored;
    // Only orientations present in the pool are tried, so pick() never falls back to the other one
    // here and each candidate is measured as drawn.
    for (const BezelOrientation orientation : orientations(variant)) {
        const Bezel candidate = pick(orientation, color, variant);
        const auto difference =
            AspectMatcher::relativeDifference(screenshotWidth, screenshotHeight, candidate.aperture);
        if (difference)
            scored.append({candidate, *difference});
    }
    const auto best = smallest(scored);
    return best ? best->value : pick(std::nullopt, color, variant);
}
