// SPDX-License-Identifier: MIT
#pragma once

#include "bezel.h"
#include "bezel_selection.h"
#include "device_category.h"

#include <QList>
#include <QStringList>
#include <optional>

// All bezels of one model and the choices (variant, orientation, colour) they offer.
// A group always holds at least one bezel; colour and variant comparisons here are exact.
struct BezelModelGroup {
    QString model;
    QList<Bezel> bezels;

    const QString &id() const { return model; }
    // The model's device kind; only phone and tablet groups allow turning a bezel.
    DeviceCategory category() const;
    bool allowsRotation() const;
    // The variants present, known ones first: what the variant menu lists.
    QStringList variants() const;
    // The bezel that stands for the group: its thumbnail, its row, the default bezel at start.
    Bezel representative() const;
    // The orientations actually drawn (portrait first), of all bezels or of one variant.
    QList<BezelOrientation> orientations() const;
    QList<BezelOrientation> orientations(const std::optional<QString> &variant) const;
    // The colours actually drawn in that orientation, for listings; controls use selectableColors.
    QStringList colors(BezelOrientation orientation, const std::optional<QString> &variant) const;
    // The stored bezel for a partial choice; selection() when the orientation is known, to turn it.
    Bezel pick(const std::optional<BezelOrientation> &orientation, const std::optional<QString> &color,
               const std::optional<QString> &variant) const;
    // The bezel for a chosen orientation, turned (phones and tablets) when only the other is drawn.
    BezelSelection selection(BezelOrientation orientation, const std::optional<QString> &color,
                             const std::optional<QString> &variant) const;
    // What the orientation and colour controls offer, counting bezels that would be turned.
    QList<BezelOrientation> selectableOrientations(const std::optional<QString> &variant) const;
    QStringList selectableColors(BezelOrientation orientation, const std::optional<QString> &variant) const;
    // With a screenshot and no orientation asked for: the best fit, turning only if clearly better.
    BezelSelection bestSelection(qint64 screenshotWidth, qint64 screenshotHeight,
                                 const std::optional<QString> &color,
                                 const std::optional<QString> &variant) const;
    // Like bestSelection among the bezels as drawn, never turning one.
    Bezel bestMatch(qint64 screenshotWidth, qint64 screenshotHeight, const std::optional<QString> &color,
                    const std::optional<QString> &variant) const;

    friend bool operator==(const BezelModelGroup &, const BezelModelGroup &) = default;

private:
    QList<Bezel> pool(const std::optional<QString> &variant) const;
};
