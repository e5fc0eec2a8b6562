/*
 * Feeds hand-made inputs to HomeStatus::make and compares the status that comes back: headline,
 * detail line, action and its label, waveform and meter. Inputs start from one ready baseline, and
 * a small change function edits a fresh copy, so a test states just what differs from ready. A
 * table pins which input wins when several apply at once, and the later tests look closer at the
 * silent microphone, the word count, slow transcripts and inputs that must have no effect. Nothing
 * is shared between tests, since the status is expected to depend on its inputs alone.
 */
#include "DictationUI/Home/HomeStatus.h"

#include "DictationCore/Support/ForeignPlatformWords.h"
#include "DictationUI/Pill/PillPresentation.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using A = HomeStatus::Action;
using H = HotkeyMonitorAvailability;
using P = PillProgressHint;

// Sets just the trigger's name and leaves the other inputs at their defaults. The first table row
// relies on those defaults meaning idle, with no pause and no problem: it expects "Ready" and no
// action.
HomeStatus::Inputs ready() {
    HomeStatus::Inputs in;
    in.triggerName = "Right Alt";
    return in;
}

// One case of the table: the inputs and the parts of the status they must give. An empty action is
// itself an expectation, namely that no button is offered.
struct Row {
    const char* name;
    HomeStatus::Inputs inputs;
    const char* title;
    std::optional<A> action;
    bool needsAttention;
};

// Runs the change at once on its own copy and returns that copy, so cases cannot affect each other
// and a lambda may capture the caller's locals by reference.
HomeStatus::Inputs with(std::function<void(HomeStatus::Inputs&)> change) {
    HomeStatus::Inputs in = ready();
    change(in);
    return in;
}

// Rows that set two inputs fix the precedence. For instance, paused with an undecided microphone
// must give the microphone's headline, while paused during preparation gives "Paused". An armed
// session that is paused also reads "Paused", so armed counts as idle, but a listening session
// keeps its own headline even with the microphone denied.
TEST(HomeStatus, EachStateAndProblemHasItsOneHeadline) {
    // Default progress is enough here, because the rows that use it check the headline, action and
    // attention flag that come from its presence.
    const SpeechModelPreparationProgress preparing;
    // clang-format off
    const Row rows[] = {
        {"ready",                  ready(),                                                                                        "Ready",                                   std::nullopt,             false},
        {"listeningIgnoresRights", with([](auto& in) { in.state = SessionState::listening(); in.microphone = HomeStatus::Microphone::denied; }), "Listening", std::nullopt,        false},
        {"micBeatsPause",          with([](auto& in) { in.isPaused = true; in.microphone = HomeStatus::Microphone::notDetermined; }),   "Quillotte needs the microphone.",         A::allowMicrophone,       true},
        {"micDenied",              with([](auto& in) { in.microphone = HomeStatus::Microphone::denied; }),                               "The microphone is off.",                  A::openMicrophoneSettings, true},
        {"inputMonitoringBeatsPause", with([](auto& in) { in.isPaused = true; in.triggerProblem = H::missingInputMonitoringPermission(); }), "Quillotte cannot see the trigger key.", A::turnOnInputMonitoring, true},
        {"accessibility",          with([](auto& in) { in.triggerProblem = H::missingAccessibilityPermission(); }),               "Quillotte cannot type into other apps.",  A::turnOnAccessibility,   true},
        {"needsRestart",           with([](auto& in) { in.triggerProblem = H::needsRestartToTypeIntoOtherApps(); }),              "Quillotte cannot type into other apps yet.", A::restart,            true},
        {"unavailable",            with([](auto& in) { in.triggerProblem = H::unavailable("no XInput2"); }),                      "The trigger is not running.",             A::openSetup,             true},
        {"availableIsNoProblem",   with([](auto& in) { in.triggerProblem = H::available(); }),                                    "Ready",                                   std::nullopt,             false},
        {"pauseBeatsPreparation",  with([&](auto& in) { in.isPaused = true; in.preparation = preparing; }),                       "Paused",                                  A::resume,                false},
        {"preparing",              with([&](auto& in) { in.preparation = preparing; }),                                           "Preparing the speech model",              std::nullopt,             false},
        {"armedIsIdle",            with([](auto& in) { in.state = SessionState::armed(); in.isPaused = true; }),                  "Paused",                                  A::resume,                false},
        {"writingSlow",            with([](auto& in) { in.state = SessionState::transcribing(); in.hint = P::slow; }),            "Still working",                           std::nullopt,             false},
        {"tidyingVerySlow",        with([](auto& in) { in.state = SessionState::refining("x"); in.hint = P::verySlow; }),         "Taking a while",                          A::pillAction,            true},
        {"postEventBlocked",       with([](auto& in) { in.state = SessionState::blockedInsertion("t", BlockedInsertionReason::postEventNotGranted()); }), "Quillotte cannot type here yet. Restart Quillotte, then try again. Text copied.", A::restart, true},
        {"passwordFieldBlocked",   with([](auto& in) { in.state = SessionState::blockedInsertion("t", BlockedInsertionReason::secureTextField()); }), "That is a password field. Text copied instead.", A::pillAction, true},
        {"cancelledHasNoButton",   with([](auto& in) { in.state = SessionState::error(SessionError::cancelled()); }),             "Cancelled.",                              std::nullopt,             true},
        {"micError",               with([](auto& in) { in.state = SessionState::error(SessionError::microphonePermissionDenied()); }), "Quillotte needs the microphone.",   A::pillAction,            true},
        {"silentMicrophone",       with([](auto& in) { in.state = SessionState::listening(); in.microphoneIsSilent = true; }),    "The microphone is not available.",        std::nullopt,             false},
        {"silenceAfterListening",  with([](auto& in) { in.state = SessionState::transcribing(); in.microphoneIsSilent = true; }), "Writing it down",                         std::nullopt,             false},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The checks below are shared by all rows, so a failure needs the row's name to be traced.
        SCOPED_TRACE(row.name);
        const HomeStatus status = HomeStatus::make(row.inputs);
        EXPECT_EQ(status.title, row.title);
        EXPECT_EQ(status.action, row.action);
        EXPECT_EQ(status.needsAttention, row.needsAttention);
        // An action and its label come as a pair: a button without words, or words without an
        // action, fails here for whichever row caused it.
        EXPECT_EQ(status.action.has_value(), status.actionTitle.has_value());
        // Compares the whole status, so state kept between calls would show up even in a field the
        // table does not list.
        EXPECT_EQ(HomeStatus::make(row.inputs), status) << "the same inputs give the same status";
        EXPECT_EQ(foreignPlatformWord(status.title), std::nullopt) << status.title;
        // The detail line is optional and may be read only when present.
        if (status.detail) {
            EXPECT_EQ(foreignPlatformWord(*status.detail), std::nullopt) << *status.detail;
        }
    }
}

// The held microphone that sends nothing: the pill's words in the headline,
// no bars, nothing live; its arrangement stays the listening one (no button,
// a detail line), so the page changes it in place.
TEST(HomeStatus, ASilentMicrophoneIsToldWithThePillsWordsWithoutBars) {
    // The two statuses differ in one input, the silence flag, so whatever differs between them
    // comes from that flag.
    const HomeStatus listening = HomeStatus::make(with([](auto& in) { in.state = SessionState::listening(); }));
    const HomeStatus silent = HomeStatus::make(with([](auto& in) {
        in.state = SessionState::listening();
        in.microphoneIsSilent = true;
    }));
    // Compared with the pill's own label instead of a literal, which ties the two places together;
    // the literal wording is pinned by the table's silentMicrophone row.
    EXPECT_EQ(silent.headlineOverride, PillPresentation::silentMicrophone().label);
    EXPECT_EQ(silent.title, PillPresentation::silentMicrophone().label);
    EXPECT_FALSE(silent.showsWaveform);
    EXPECT_FALSE(silent.isLive);
    EXPECT_TRUE(listening.showsWaveform);
    EXPECT_EQ(silent.needsAttention, listening.needsAttention);
    EXPECT_EQ(silent.actionTitle, listening.actionTitle);
    // Only the presence of a detail line is compared, since its wording may differ without moving
    // the arrangement.
    EXPECT_EQ(silent.detail.has_value(), listening.detail.has_value());
}

TEST(HomeStatus, ReadyNamesTheTriggerAndDoneCountsTheWords) {
    // "Right Alt" comes from the baseline's trigger name, so the sentence is built from the input
    // and not fixed.
    EXPECT_EQ(HomeStatus::make(ready()).detail, "Hold Right Alt to dictate.");
    // Returns the detail line by value, so it outlives the temporary status it is taken from.
    const auto done = [](std::int64_t count, bool raw) {
        return HomeStatus::make(with([&](auto& in) { in.state = SessionState::done(count, raw); })).detail;
    };
    // Only a count of 1 takes the singular; 0 is plural like 12, and the raw flag adds its note
    // after the count.
    EXPECT_EQ(done(1, false), "+1 word");
    EXPECT_EQ(done(0, false), "+0 words");
    EXPECT_EQ(done(12, true), "+12 words, raw transcript");
    EXPECT_TRUE(HomeStatus::make(with([](auto& in) { in.state = SessionState::done(3, false); })).isLive);
}

// Steps through the hints in order of delay. On time, both waveform and writing meter show; slow
// drops the waveform but keeps the meter; very slow with words heard drops both and offers the
// exact words instead.
TEST(HomeStatus, TheWaveformAndMeterFollowHowLongTheTranscriptTakes) {
    const auto writing = [](P hint, bool heard) {
        return HomeStatus::make(with([&](auto& in) {
            in.state = SessionState::transcribing();
            in.hint = hint;
            in.hasHeardWords = heard;
        }));
    };
    EXPECT_TRUE(writing(P::onTime, false).showsWaveform);
    EXPECT_EQ(writing(P::onTime, false).meterWork, WaveformWork::writing);
    EXPECT_FALSE(writing(P::slow, false).showsWaveform);
    EXPECT_EQ(writing(P::slow, false).meterWork, WaveformWork::writing);
    const HomeStatus heard = writing(P::verySlow, true);
    EXPECT_FALSE(heard.showsWaveform);
    EXPECT_EQ(heard.meterWork, WaveformWork::none);
    EXPECT_EQ(heard.actionTitle, "Use my exact words");
    EXPECT_EQ(heard.action, A::pillAction) << "the pill's road: the words heard so far go in";
    // With nothing heard the pill's action would only cancel the dictation:
    // the headline offers no button that says otherwise.
    const HomeStatus nothing = writing(P::verySlow, false);
    EXPECT_EQ(nothing.actionTitle, std::nullopt);
    EXPECT_EQ(nothing.action, std::nullopt);
    EXPECT_EQ(nothing.detail, "Nothing heard yet.");
}

// Equality covers the whole status, so an input leaking into any compared field would break it.
TEST(HomeStatus, InputsThatNoRuleReadsChangeNothing) {
    const auto listening = [](bool paused, HomeStatus::Microphone microphone) {
        return HomeStatus::make(with([&](auto& in) {
            in.state = SessionState::listening();
            in.isPaused = paused;
            in.microphone = microphone;
        }));
    };
    // Pause and microphone permission change together, and neither may reach the status of a
    // listening session.
    EXPECT_EQ(listening(false, HomeStatus::Microphone::granted), listening(true, HomeStatus::Microphone::denied));
    // The reason given for an unavailable trigger must not appear in the status: "a" and "b" have
    // to give equal results.
    EXPECT_EQ(HomeStatus::make(with([](auto& in) { in.triggerProblem = H::unavailable("a"); })),
              HomeStatus::make(with([](auto& in) { in.triggerProblem = H::unavailable("b"); })));
}

} // namespace
} // namespace quillotte
