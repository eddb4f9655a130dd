// SPDX-License-Identifier: MIT
// Choosing bezels, turning them, suggestions and turning the screenshot.
#include "fixtures.h"
#include "model/app_model_fixture.h"
#include "values_printers.h"

#include <QSignalSpy>

namespace {

// Checks how the app model chooses and turns a frame, how it suggests better ones and how it turns
// the screenshot. The set-ups fill the library with registerBezel() and then call start(), because
// the model makes its first selection while starting. A test then drives the setters and reads
// back the file, the turn, the record with that turn applied, the images and the crop. The phones
// from the helper have a 250 × 500 screen in a 290 × 540 image, so a 500 × 1000 screenshot fits
// them as they stand.
class SelectionTest : public AppModelTest {
protected:
    // iPhone 15 only portrait (Black, Silver); iPhone 14 only landscape; iPad Air portrait.
    void SetUp() override {
        registerBezel(
            phone(QStringLiteral("15-black.png"), QStringLiteral("iPhone 15"), QStringLiteral("Black")));
        registerBezel(
            phone(QStringLiteral("15-silver.png"), QStringLiteral("iPhone 15"), QStringLiteral("Silver")));
        registerBezel(landscapePhone(QStringLiteral("14-land.png"), QStringLiteral("iPhone 14")));
        registerBezel(phone(QStringLiteral("air.png"), QStringLiteral("iPad Air")));
        start();
    }
};

TEST_F(SelectionTest, WithoutScreenshotAModelGivesItsOwnOrientationUnturned) {
    // The change of model below proves something because the selection starts on a portrait frame
    // of another model.
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("15-black.png"));
    model->selectModel(group(QStringLiteral("iPhone 14")));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("14-land.png"));
    // An empty turnedTo() means that the frame is shown as registered. The orientation checked
    // below therefore comes from the record itself, not from a turn.
    EXPECT_FALSE(model->turnedTo());
    EXPECT_FALSE(model->isBezelTurned());
    EXPECT_EQ(model->selectedBezel()->effectiveOrientation(), BezelOrientation::landscape);
}

TEST_F(SelectionTest, PortraitScreenshotTurnsALandscapeOnlyPhone) {
    // At 1 : 2 this portrait screenshot has the shape of the landscape phone's screen once that is
    // turned, so choosing the model has to set a turn.
    loadScreenshot({500, 1000});
    model->selectModel(group(QStringLiteral("iPhone 14")));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("14-land.png"));
    EXPECT_EQ(model->turnedTo(), BezelOrientation::portrait);
    EXPECT_TRUE(model->isBezelTurned());
    // selectedBezel() hands out the record with the turn applied: its screen is 250 wide here, the
    // short side, though the frame was registered as landscape.
    const Bezel shown = *model->selectedBezel();
    EXPECT_EQ(shown.effectiveOrientation(), BezelOrientation::portrait);
    EXPECT_EQ(shown.aperture.width, 250);
    ASSERT_TRUE(model->bezelImage());
    EXPECT_EQ(model->bezelImage()->size(), QSize(290, 540)) << "the image is turned with the record";
    ASSERT_TRUE(model->preview());
    EXPECT_EQ(model->preview()->size(), QSize(290, 540));
}

TEST_F(SelectionTest, ColourChangeWhileTurnedStaysTurned) {
    // The iPhone 15 is registered in portrait alone, so asking for landscape keeps the file and
    // turns the frame instead of finding another one.
    model->selectOrientation(BezelOrientation::landscape);
    ASSERT_EQ(model->turnedTo(), BezelOrientation::landscape);
    ASSERT_EQ(model->selectedBezel()->color, QStringLiteral("Black"));

    model->selectColor(QStringLiteral("Silver"));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15-silver.png"));
    EXPECT_EQ(model->turnedTo(), BezelOrientation::landscape);
    EXPECT_EQ(model->selectedBezel()->effectiveOrientation(), BezelOrientation::landscape);

    // Portrait is what the file itself offers, so going back drops the turn instead of adding a
    // second one, and the Silver chosen in between is kept.
    model->selectOrientation(BezelOrientation::portrait);
    EXPECT_FALSE(model->isBezelTurned());
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15-silver.png"));
}

TEST_F(SelectionTest, AssigningTheSameFileAgainRerunsTheHandler) {
    // The turn is there to be lost: it makes visible whether the handler runs although the
    // assigned file equals the current one.
    model->selectOrientation(BezelOrientation::landscape);
    ASSERT_TRUE(model->isBezelTurned());
    QSignalSpy file(model.get(), &AppModel::selectedBezelFileChanged);
    model->setSelectedBezelFile(QStringLiteral("15-black.png"));
    EXPECT_EQ(file.count(), 0) << "the value did not change";
    EXPECT_FALSE(model->turnedTo()) << "the handler ran and cleared the turn";
    // Had only the flag been cleared, the image would still be lying on its side at 540 × 290.
    EXPECT_EQ(model->bezelImage()->size(), QSize(290, 540)) << "the image was reloaded unturned";
}

TEST_F(SelectionTest, AttributeChangesNeedASelection) {
    // Colour, orientation and variant are looked up relative to the selected frame. With none
    // selected the three calls must leave the selection empty and report no error.
    model->setSelectedBezelFile(std::nullopt);
    model->selectColor(QStringLiteral("Silver"));
    model->selectOrientation(BezelOrientation::landscape);
    model->selectVariant(QStringLiteral("Outer Open"));
    EXPECT_FALSE(model->selectedBezelFile());
    EXPECT_FALSE(model->errorMessage());
}

TEST_F(SelectionTest, SelectingAnotherCategoryFollowsIt) {
    model->selectModel(group(QStringLiteral("iPad Air")));
    EXPECT_EQ(model->browsingCategory(), DeviceCategory::iPad);
    // The library holds two iPhone models but a single iPad model, so a count of one shows that
    // the visible list changed along with the category.
    EXPECT_EQ(model->visibleGroups().size(), 1);
}

TEST_F(SelectionTest, FourQuarterTurnsGiveTheLoadedPixelsBack) {
    loadScreenshot({40, 80});
    // Keeps the pixels as loaded, for comparison after the full circle. Comparing sizes alone
    // would not notice a picture that ended upside down.
    const QImage loaded = *model->screenshot();
    for (int turn = 1; turn <= 4; ++turn) {
        // Moves the crop away from fit before each turn; otherwise the check for the reset would
        // pass even if turning left the crop alone.
        model->setCrop({3, 0.2, 0.2});
        model->rotateClockwise();
        EXPECT_EQ(model->rotation(), Rotation(turn));
        // Odd turns swap the sides, 40 × 80 becoming 80 × 40, and even turns restore them.
        EXPECT_EQ(model->screenshot()->size(), turn % 2 ? QSize(80, 40) : QSize(40, 80));
        // Read again after each turn, because the frame may be shown turned as well, which swaps
        // the sides of its screen. The expected crop has to be computed from the current sides.
        const Bezel bezel = *model->selectedBezel();
        EXPECT_EQ(model->crop(),
                  ScreenCrop::fit.clamped(model->screenshot()->width(), model->screenshot()->height(),
                                          bezel.aperture.width, bezel.aperture.height))
            << "turn " << turn << " resets the crop to fit";
    }
    EXPECT_EQ(*model->screenshot(), loaded);
    // Starts from the full circle, so one step back must give three quarter turns and not a
    // negative count.
    model->rotateCounterClockwise();
    EXPECT_EQ(model->rotation(), Rotation(3));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("15-black.png"))
        << "turning never changes the bezel";
}

TEST_F(SelectionTest, RotatingWithoutScreenshotDoesNothing) {
    // Counts signals as well as reading the value, since a rotation set to none again could still
    // announce a change.
    QSignalSpy rotation(model.get(), &AppModel::rotationChanged);
    model->rotateClockwise();
    EXPECT_EQ(rotation.count(), 0);
    EXPECT_EQ(model->rotation(), Rotation::none());
}

// iPhone 15 fits 1 : 2 screenshots; iPhone 13 is drawn with a wider screen and fits nothing here.
class SuggestionTest : public AppModelTest {
protected:
    // Two colours of one fitting model stand beside a Silver frame that does not fit. The silver
    // one is selected after start(), so suggestions have a frame colour to prefer.
    void SetUp() override {
        registerBezel(
            phone(QStringLiteral("15-black.png"), QStringLiteral("iPhone 15"), QStringLiteral("Black")));
        registerBezel(
            phone(QStringLiteral("15-silver.png"), QStringLiteral("iPhone 15"), QStringLiteral("Silver")));
        // The screen of 260 × 400 has a ratio of 0.65, against 0.5 for the iPhone 15 with 250 ×
        // 500. A 500 × 1000 screenshot therefore fits the latter but not this one.
        registerBezel({QStringLiteral("13-silver.png"),
                       QStringLiteral("iPhone 13"),
                       BezelOrientation::portrait,
                       QStringLiteral("Silver"),
                       std::nullopt,
                       {300, 600},
                       {20, 20, 260, 400}});
        start();
        model->setSelectedBezelFile(QStringLiteral("13-silver.png"));
    }
};

TEST_F(SuggestionTest, OneSuggestionPerModelOrientationAndTurnPreferringTheFrameColour) {
    loadScreenshot({500, 1000});
    // Loading must not switch to a better frame by itself; suggestions are made for the frame that
    // stays selected.
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("13-silver.png"));
    ASSERT_TRUE(model->showsAspectBanner());
    const QList<AspectMatcher::Suggestion> suggestions = model->suggestedBezels();
    // The black and the silver iPhone 15 agree in model, orientation and turn, so they share one
    // entry. It goes to Silver because the frame in use is Silver, although Black was registered
    // first.
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(suggestions.first().bezel.bezelFile, QStringLiteral("15-silver.png"));
    EXPECT_FALSE(suggestions.first().needsRotation);
}

// Uses the plain fixture because it needs a library of its own: the frame in use is Gold, a colour
// that no fitting frame has, so the preference for colour cannot decide.
TEST_F(AppModelTest, SuggestionsWithoutTheFrameColourKeepTheFirstOfEachModelOrientationAndTurn) {
    registerBezel(
        phone(QStringLiteral("15-black.png"), QStringLiteral("iPhone 15"), QStringLiteral("Black")));
    registerBezel(
        phone(QStringLiteral("15-silver.png"), QStringLiteral("iPhone 15"), QStringLiteral("Silver")));
    // Shares the model with the two portrait frames but differs in orientation, so it must get an
    // entry of its own instead of being merged with them.
    registerBezel(
        landscapePhone(QStringLiteral("15-land.png"), QStringLiteral("iPhone 15"), QStringLiteral("Silver")));
    registerBezel({QStringLiteral("13-gold.png"),
                   QStringLiteral("iPhone 13"),
                   BezelOrientation::portrait,
                   QStringLiteral("Gold"),
                   std::nullopt,
                   {300, 600},
                   {20, 20, 260, 400}});
    start();
    model->setSelectedBezelFile(QStringLiteral("13-gold.png"));
    loadScreenshot({500, 1000});
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("13-gold.png"));

    // Both portrait frames fit as they are; neither has the Gold of the frame in use.
    const auto portrait = std::find_if(model->bezels().begin(), model->bezels().end(), [](const Bezel &b) {
        return b.bezelFile == QStringLiteral("15-black.png") ||
               b.bezelFile == QStringLiteral("15-silver.png");
    });
    // The search takes whichever portrait frame the model lists first, so the test does not depend
    // on how the library sorts colours. The check must precede the use of the iterator below.
    ASSERT_NE(portrait, model->bezels().end());
    const QList<AspectMatcher::Suggestion> suggestions = model->suggestedBezels();
    // Three frames fit, but the two portrait ones collapse into one entry; with the landscape one
    // that makes two.
    ASSERT_EQ(suggestions.size(), 2) << "one per model, orientation and turn";
    EXPECT_EQ(suggestions[0].bezel.bezelFile, portrait->bezelFile) << "the first in list order is kept";
    EXPECT_FALSE(suggestions[0].needsRotation);
    EXPECT_EQ(suggestions[1].bezel.bezelFile, QStringLiteral("15-land.png"));
    EXPECT_TRUE(suggestions[1].needsRotation) << "the landscape frame fits the screenshot turned";
}

TEST_F(SuggestionTest, MatchingScreenshotHasNoSuggestions) {
    // Exactly the size of the iPhone 13 screen, so the frame in use already fits and there is
    // nothing better to offer.
    loadScreenshot({260, 400});
    EXPECT_EQ(model->aspectMatches(), true);
    EXPECT_TRUE(model->suggestedBezels().isEmpty());
}

TEST_F(SuggestionTest, TakingASuggestionShowsItsBezelUnturnedAndTurnsTheScreenshotWhenAsked) {
    // At 2 : 1 it fits a 1 : 2 screen after a quarter turn. The 260 × 400 screen of the selected
    // frame fits it neither way.
    loadScreenshot({1000, 500});
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("13-silver.png"));
    const QList<AspectMatcher::Suggestion> suggestions = model->suggestedBezels();
    const auto turned = std::find_if(suggestions.begin(), suggestions.end(),
                                     [](const AspectMatcher::Suggestion &s) { return s.needsRotation; });
    ASSERT_NE(turned, suggestions.end()) << "a landscape screenshot fits the portrait frame when turned";

    // Two quarter turns bring the size back to 1000 × 500, so the suggestion fetched before them
    // still applies, while the rotation it starts from is now 2.
    model->rotateClockwise();
    model->rotateClockwise();
    model->apply(*turned);
    EXPECT_EQ(model->rotation(), Rotation(3)) << "one more quarter turn clockwise";
    EXPECT_EQ(model->selectedBezelFile(), turned->bezel.bezelFile);
    // The screenshot does the turning, not the frame: if both turned, they would mismatch again.
    EXPECT_FALSE(model->turnedTo());
    EXPECT_EQ(model->aspectMatches(), true);
}

// Describes one start position: the picture as loaded, the quarter turns made before the
// suggestion is taken, and the rotation expected afterwards.
struct TurningSuggestionCase {
    QSize loaded;
    // Must go with the loaded size so that the screenshot ends up 1000 × 500: an even count for a
    // landscape picture, an odd one for a portrait picture.
    int quarterTurnsBefore;
    Rotation expected;
};

// Inherits the library and the selected 13-silver.png, so each case starts from a frame that does
// not fit and has the iPhone 15 on offer.
class TurningSuggestionTest : public SuggestionTest,
                              public ::testing::WithParamInterface<TurningSuggestionCase> {};

// Whatever turn the screenshot had, taking a suggestion that turns it leaves it upright or on its
// side, never upside down.
TEST_P(TurningSuggestionTest, LeavesTheScreenshotUpright) {
    const TurningSuggestionCase &c = GetParam();
    loadScreenshot(c.loaded);
    for (int turn = 0; turn < c.quarterTurnsBefore; ++turn)
        model->rotateClockwise();
    // Guards the table: with another size the suggestion that needs a turn might be absent or mean
    // something else.
    ASSERT_EQ(model->screenshot()->size(), QSize(1000, 500)) << "the screenshot lies on its side before";
    const QList<AspectMatcher::Suggestion> suggestions = model->suggestedBezels();
    const auto turned = std::find_if(suggestions.begin(), suggestions.end(),
                                     [](const AspectMatcher::Suggestion &s) { return s.needsRotation; });
    ASSERT_NE(turned, suggestions.end());

    model->apply(*turned);
    EXPECT_EQ(model->rotation(), c.expected);
    EXPECT_EQ(model->screenshot()->size(), QSize(500, 1000));
    EXPECT_EQ(model->aspectMatches(), true);
}

// From one quarter turn, another clockwise would give 2, upside down, so the step goes back to
// none. From three, the clockwise step completes the circle to none. From none and two it leads to
// 1 and 3, both on the side.
INSTANTIATE_TEST_SUITE_P(FromEveryQuarterTurn, TurningSuggestionTest,
                         ::testing::Values(TurningSuggestionCase{{1000, 500}, 0, Rotation(1)},
                                           TurningSuggestionCase{{500, 1000}, 1, Rotation::none()},
                                           TurningSuggestionCase{{1000, 500}, 2, Rotation(3)},
                                           TurningSuggestionCase{{500, 1000}, 3, Rotation::none()}));

TEST_F(SuggestionTest, TakingTheSelectedBezelOnlyResetsTheCrop) {
    loadScreenshot({500, 1000});
    // Selects a fitting frame first, so that taking it below assigns the file that is already in
    // place.
    model->setSelectedBezelFile(QStringLiteral("15-black.png"));
    model->setCrop({2, 0, 0.1});
    QSignalSpy file(model.get(), &AppModel::selectedBezelFileChanged);
    // The suggestion is built by hand from the registered record, as suggestions carry frames
    // without a turn, and asks for no turn of the screenshot.
    model->apply(AspectMatcher::Suggestion{*model->selectedRegisteredBezel(), false});
    EXPECT_EQ(file.count(), 0);
    // The zoom of 2 set above is gone. The numbers are the screenshot's 500 × 1000 and the phone's
    // 250 × 500 screen.
    EXPECT_EQ(model->crop(), ScreenCrop::fit.clamped(500, 1000, 250, 500));
    EXPECT_EQ(model->rotation(), Rotation::none());
}

} // namespace

namespace {

TEST_F(AppModelTest, VariantChangeKeepsColourAndOrientation) {
    // The two records differ in file and variant alone. Model and colour agree, so the variant is
    // what must decide which file is chosen.
    TestBezel inner =
        phone(QStringLiteral("fold-inner.png"), QStringLiteral("Flip Phone"), QStringLiteral("Black"));
    inner.variant = QStringLiteral("Inner Open");
    TestBezel outer =
        phone(QStringLiteral("fold-outer.png"), QStringLiteral("Flip Phone"), QStringLiteral("Black"));
    outer.variant = QStringLiteral("Outer Open");
    registerBezel(inner);
    registerBezel(outer);
    start();
    ASSERT_EQ(model->selectedBezelFile(), QStringLiteral("fold-inner.png"));
    model->selectVariant(QStringLiteral("Outer Open"));
    EXPECT_EQ(model->selectedBezelFile(), QStringLiteral("fold-outer.png"));
    EXPECT_EQ(model->selectedBezel()->color, QStringLiteral("Black"));
}

} // namespace

namespace {

TEST_F(SelectionTest, SelectionIsAnnouncedOnceEverythingFollowedIt) {
    // Without a screenshot the landscape phone would be shown unturned and no preview would exist,
    // so there would be nothing to observe in the slot.
    loadScreenshot({500, 1000});
    bool turnedWhenAnnounced = false;
    std::optional<QImage> previewWhenAnnounced;
    // Sender and receiver live in the same thread, so the slot runs inside the emission and
    // records the state a listener sees at that moment, not the state after selectModel() returns.
    QObject::connect(model.get(), &AppModel::selectedBezelFileChanged, model.get(), [&] {
        turnedWhenAnnounced = model->isBezelTurned();
        previewWhenAnnounced = model->preview();
    });
    model->selectModel(group(QStringLiteral("iPhone 14")));
    ASSERT_TRUE(model->isBezelTurned());
    EXPECT_TRUE(turnedWhenAnnounced) << "the turn was already in place";
    EXPECT_EQ(previewWhenAnnounced, model->preview()) << "and the preview rebuilt";
}

} // namespace
