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
    DeviceCategory category() const;
    bool allowsRotation() const;
    QStringList variants() const;
    Bezel representative() const;
    QList<BezelOrientation> orientations() const;
    QList<BezelOrientation> orientations(const std::optional<QString> &variant) const;
    QStringList colors(BezelOrientation orientation, const std::optional<QString> &variant) const;
    Bezel pick(const std::optional<BezelOrientation> &orientation, const std::optional<QString> &color,
               const std::optional<QString> &variant) const;
    BezelSelection selection(BezelOrientation orientation, const std::optional<QString> &color,
                             const std::optional<QString> &variant) const;
    QList<BezelOrientation> selectableOrientations(const std::optional<QString> &variant) const;
    QStringList selectableColors(BezelOrientation orientation, const std::optional<QString> &variant) const;
    BezelSelection bestSelection(qint64 screenshotWidth, qint64 screenshotHeight,
                                 const std::optional<QString> &color,
                                 const std::optional<QString> &variant) const;
    Bezel bestMatch(qint64 screenshotWidth, qint64 screenshotHeight, const std::optional<QString> &color,
                    const std::optional<QString> &variant) const;

    friend bool operator==(const BezelModelGroup &, const BezelModelGroup &) = default;

private:
    QList<Bezel> pool(const std::optional<QString> &variant) const;
};
