// SPDX-License-Identifier: MIT
// Choosing the bezel by model, orientation, colour, variant or suggestion, and turning the screenshot.
#include "model/app_model.h"

#include "image_rotation.h"
#include "text.h"

// Turns a choice of model, orientation, colour, variant or suggestion into a selected bezel file,
// and rotates the screenshot in quarter turns. The picker methods build a BezelSelection from the
// current bezel and pass it here. nextTurn_ has to be set before the file, because the selection
// handler reads it while the file changes; an unrotated selection clears it, so no earlier turn is
// carried over. Rotation works on the screenshot instead and goes through applyRotation.
void AppModel::select(const BezelSelection &selection) {
    // The orientation travels through nextTurn; the selection handler moves it into turnedTo.
    nextTurn_ = selection.isRotated() ? std::optional(selection.orientation) : std::nullopt;
    setSelectedBezelFile(selection.registered.bezelFile);
}

// Colour and variant are carried over as wishes from the current bezel. With a screenshot its
// pixel size decides the orientation; without one the current orientation is asked for.
void AppModel::selectModel(const BezelModelGroup &group) {
    guarded({}, [&] {
        const std::optional<Bezel> current = selectedBezel();
        const std::optional<QString> color = current ? current->color : std::nullopt;
        const std::optional<QString> variant = current ? current->variant : std::nullopt;
        if (screenshot_) {
            select(group.bestSelection(screenshot_->width(), screenshot_->height(), color, variant));
            return;
        }
        const std::optional<BezelOrientation> orientation =
            current ? std::optional(current->effectiveOrientation()) : std::nullopt;
        const Bezel picked = group.pick(orientation, color, variant);
        // Uses the orientation of the bezel that was picked, which need not be the one asked for.
        select({picked, picked.effectiveOrientation()});
    });
}

// Changes one property and keeps the other two from the current bezel, as do the colour and
// variant methods below. The screenshot's size plays no part, so the user's choice stands.
void AppModel::selectOrientation(BezelOrientation orientation) {
    guarded({}, [&] {
        const std::optional<BezelModelGroup> group = selectedGroup();
        const std::optional<Bezel> current = selectedBezel();
        if (group && current)
            select(group->selection(orientation, current->color, current->variant));
    });
}

void AppModel::selectColor(const QString &color) {
    guarded({}, [&] {
        const std::optional<BezelModelGroup> group = selectedGroup();
        const std::optional<Bezel> current = selectedBezel();
        if (group && current)
            select(group->selection(current->effectiveOrientation(), color, current->variant));
    });
}

void AppModel::selectVariant(const QString &variant) {
    guarded({}, [&] {
        const std::optional<BezelModelGroup> group = selectedGroup();
        const std::optional<Bezel> current = selectedBezel();
        if (group && current)
            select(group->selection(current->effectiveOrientation(), current->color, variant));
    });
}

void AppModel::apply(const AspectMatcher::Suggestion &suggestion) {
    guarded({}, [&] {
        // A screenshot already lying on its side is stood back up rather than turned on over its head.
        if (suggestion.needsRotation)
            applyRotation(rotation_.swapsAxes() ? Rotation::none() : rotation_.rotatedClockwise(), false);
        if (selectedBezelFile_ && Text::equal(*selectedBezelFile_, suggestion.bezel.bezelFile))
            setCrop(ScreenCrop::fit);
        else
            setSelectedBezelFile(suggestion.bezel.bezelFile);
    });
}

void AppModel::rotateClockwise() {
    guarded({}, [&] { applyRotation(rotation_.rotatedClockwise(), true); });
}

void AppModel::rotateCounterClockwise() {
    guarded({}, [&] { applyRotation(rotation_.rotatedCounterClockwise(), true); });
}

// The rotation is absolute, not a step to add: two clockwise turns arrive as 90 and then 180
// degrees, each applied to the original.
void AppModel::applyRotation(Rotation rotation, bool thenRefresh) {
    if (!originalScreenshot_)
        return;
    assign(rotation_, rotation, &AppModel::rotationChanged);
    // Always from the loaded pixels, so four quarter turns give them back exactly.
    const std::optional<QImage> turned =
        ImageRotation::rotate(*originalScreenshot_, rotation).value_or(*originalScreenshot_);
    assign(screenshot_, turned, &AppModel::screenshotChanged);
    // A quarter turn swaps the sides, 1000x2000 becoming 2000x1000, so the old crop no longer
    // applies; it is reset once the turned picture is in place.
    storeCrop(clamp(ScreenCrop::fit));
    if (thenRefresh)
        refreshPreview();
}
