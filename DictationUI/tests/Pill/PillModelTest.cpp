/*
 * Checks the pill's rules without drawing a widget: what the model tells its subscribers, when the
 * host takes clicks, and which capsule, label and width the content state settles on. The model
 * and host tests change one field after another on the same PillModel, so an expectation depends
 * on the sets above it. The content tests fill a PillContentInputs by hand. There presentationFor
 * answers from its inputs alone, while a PillContentState remembers what takePresentation, the
 * greeting calls and measureWidth gave it, so the order of those calls matters.
 */
#include "DictationUI/Pill/PillContentState.h"
#include "DictationUI/Pill/PillHostRules.h"
#include "DictationUI/Pill/PillModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillotte {
namespace {

// Sets the same value twice and counts the callbacks: 1 means the setter compares and drops the
// repeat, 2 means it tells on every set. The value must differ from what the field already holds,
// or a comparing field would give 0. The counts also show that subscribing does not itself call
// back.
template <class T, Notify N>
int mutations(Observable<T, N>& field, T value) {
    int count = 0;
    Subscription s = field.subscribe([&count](const T&) { ++count; });
    field.set(value);
    field.set(value);
    return count;
}

TEST(PillModel, StartsIdleHiddenAndResting) {
    PillModel m;
    EXPECT_EQ(m.state.get(), SessionState::idle());
    EXPECT_EQ(m.hint.get(), PillProgressHint::onTime);
    EXPECT_FALSE(m.isVisible.get());
    EXPECT_TRUE(m.showsRestingIndicator.get());
    EXPECT_FALSE(m.notice.get());
    EXPECT_EQ(m.previewText.get(), "");
    EXPECT_TRUE(m.previewIsVolatile.get());
    EXPECT_EQ(m.waveform.get(), WaveformSampleBuffer(14));
    EXPECT_EQ(m.capsuleWidth.get(), 120);
    EXPECT_EQ(m.appearance.get(), PillAppearance::liquidGlass);
}

TEST(PillModel, ComparingSettersTellOnceAndTheOthersEveryTime) {
    PillModel m;
    EXPECT_EQ(mutations(m.state, SessionState::listening()), 1);
    EXPECT_EQ(mutations(m.previewText, std::string("so the")), 1);
    EXPECT_EQ(mutations(m.isVisible, true), 1);
    WaveformSampleBuffer other(15);
    EXPECT_EQ(mutations(m.waveform, other), 1); // same levels, another capacity
    // NaN is unequal to itself, so even a setter that compares with == takes the second set for a
    // change.
    EXPECT_EQ(mutations(m.capsuleWidth, std::numeric_limits<double>::quiet_NaN()), 2);
    PillNotice notice;
    notice.text = "Added Quillotte to your dictionary.";
    EXPECT_EQ(mutations(m.notice, std::optional<PillNotice>(notice)), 2);
    std::function<void()> action = [] {};
    // Two std::function objects cannot be compared with each other, so the same action tells again
    // and subscribers must cope with the repeat.
    EXPECT_EQ(mutations(m.onAction, action), 2);
}

TEST(PillHostRules, ClicksPassThroughExceptWhereSomethingCanBeClicked) {
    PillModel m;
    EXPECT_FALSE(PillHostRules::acceptsMouse(m));
    PillNotice notice;
    notice.text = "Removed the last dictation.";
    m.notice.set(notice);
    EXPECT_FALSE(PillHostRules::acceptsMouse(m)); // no undo, capsule hidden
    notice.undoTitle = "Undo";
    notice.undo = [] {};
    m.notice.set(notice);
    EXPECT_TRUE(PillHostRules::acceptsMouse(m));
    // Clears the clickable notice, so that the answers below depend on the capsule alone.
    m.notice.set(std::nullopt);
    m.state.set(SessionState::inserting("a", false));
    m.isVisible.set(true);
    EXPECT_FALSE(PillHostRules::acceptsMouse(m)); // neither cancels nor has a button
    m.state.set(SessionState::listening());
    EXPECT_TRUE(PillHostRules::acceptsMouse(m));
    // An error capsule does not cancel on a click, but this one has a button, and that is enough
    // to take the mouse.
    m.state.set(SessionState::error(SessionError::microphoneUnavailable()));
    EXPECT_TRUE(PillHostRules::acceptsMouse(m));
    m.listIsOpen.set(true);
    EXPECT_TRUE(PillHostRules::showsListMarker(m));
    // The list is still open here: the marker needs both an open list and a visible capsule.
    m.isVisible.set(false);
    EXPECT_FALSE(PillHostRules::showsListMarker(m));
}

TEST(PillContentState, KeepsTheLastPresentationWhileHiding) {
    PillContentState s;
    PillContentInputs in;
    in.isVisible = true;
    // Idle has no presentation, so nothing is taken even though the pill is visible.
    EXPECT_FALSE(s.takePresentation(in));
    EXPECT_EQ(s.body(in), PillContentState::Body::restingMark); // visible, nothing shown yet
    in.showsRestingIndicator = false;
    EXPECT_EQ(s.body(in), PillContentState::Body::nothing);
    in.state = SessionState::done(4, false);
    EXPECT_TRUE(s.takePresentation(in));
    // Going back to idle takes nothing new and must not clear what is stored, or a capsule on its
    // way out would lose its words.
    in.state = SessionState::idle();
    EXPECT_FALSE(s.takePresentation(in));
    ASSERT_TRUE(s.shown());
    EXPECT_EQ(s.shown()->label, "+4 words");
    EXPECT_EQ(s.body(in), PillContentState::Body::capsule);
}

TEST(PillContentState, PreparingReplacesOnlyTheListeningCapsule) {
    PillContentInputs in;
    in.isPreparing = true;
    in.state = SessionState::listening();
    EXPECT_EQ(PillContentState::presentationFor(in)->label, "Preparing the speech model");
    in.state = SessionState::transcribing();
    EXPECT_EQ(PillContentState::presentationFor(in)->label, "Writing it down");
    // Preparing is still set, yet the very slow wait keeps its button.
    in.hint = PillProgressHint::verySlow;
    EXPECT_EQ(PillContentState::presentationFor(in)->actionTitle, "Insert raw");
}

// A microphone that sends nothing makes the listening capsule say so, even
// while the model is being prepared ("keep speaking" would be untrue too);
// other states keep their own words.
TEST(PillContentState, ASilentMicrophoneReplacesOnlyTheListeningCapsule) {
    PillContentInputs in;
    in.state = SessionState::listening();
    in.microphoneIsSilent = true;
    // Both flags are set at once to fix the order: silence wins over preparing, and preparing over
    // the plain "Listening". The flags are then dropped one by one.
    in.isPreparing = true;
    ASSERT_TRUE(PillContentState::presentationFor(in));
    EXPECT_EQ(*PillContentState::presentationFor(in), PillPresentation::silentMicrophone());
    EXPECT_EQ(PillPresentation::silentMicrophone().label, "The microphone is not available.");
    EXPECT_EQ(PillPresentation::silentMicrophone().label,
              PillPresentation::errorText(SessionError::microphoneUnavailable()));
    EXPECT_FALSE(PillPresentation::silentMicrophone().showsWaveform);
    EXPECT_TRUE(PillPresentation::silentMicrophone().cancelsOnClick);
    in.microphoneIsSilent = false;
    EXPECT_EQ(PillContentState::presentationFor(in)->label, "Preparing the speech model");
    in.isPreparing = false;
    EXPECT_EQ(PillContentState::presentationFor(in)->label, "Listening");
    in.microphoneIsSilent = true;
    in.state = SessionState::transcribing();
    EXPECT_EQ(PillContentState::presentationFor(in)->label, "Writing it down");
}

TEST(PillContentState, GreetingCountsFromZeroWithTheFinalUnit) {
    // The unit belongs to the final count from the start, so only the number changes: 1 goes from
    // "+0 word" to "+1 word", never through "+0 words".
    struct Row {
        std::int64_t words;
        const char* during;
        const char* after;
    };
    for (const Row& row : {Row{5, "+0 words", "+5 words"}, Row{1, "+0 word", "+1 word"}, Row{0, "+0 words", "+0 words"}}) {
        PillContentState s;
        PillContentInputs in;
        in.state = SessionState::done(row.words, false);
        s.takePresentation(in);
        const auto words = PillSymbolPlan::doneWords(in.state);
        s.beginGreeting(words, false);
        EXPECT_EQ(s.labelText(in.state), row.during);
        EXPECT_EQ(s.arrivalDrop(), 3);
        EXPECT_FALSE(s.hasDrawnMark());
        s.finishGreeting(words);
        EXPECT_EQ(s.labelText(in.state), row.after);
        EXPECT_EQ(s.arrivalDrop(), 0);
        EXPECT_TRUE(s.hasDrawnMark());
    }
    // With true as the second argument the greeting has no drop: 0 here, against 3 in the loop
    // above, which passes false.
    PillContentState reduced;
    reduced.beginGreeting(PillSymbolPlan::DoneWords{3, "words"}, true);
    EXPECT_EQ(reduced.arrivalDrop(), 0);
}

TEST(PillContentState, OnlyPositiveNewWidthsAreKept) {
    PillContentState s;
    EXPECT_FALSE(s.measureWidth(0));
    EXPECT_FALSE(s.measureWidth(-3));
    // A positive width is refused too when it is the one already held, which shows that a fresh
    // state starts at 120.
    EXPECT_FALSE(s.measureWidth(120));
    EXPECT_TRUE(s.measureWidth(188));
    EXPECT_EQ(s.capsuleWidth(), 188);
}

} // namespace
} // namespace quillotte
