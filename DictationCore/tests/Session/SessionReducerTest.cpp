/*
 * Drives the session state machine as a pure function: a state and an event go in, a new state and
 * a list of effects come out. Two tables hold the expected transitions, and each row runs as its
 * own parameterised test. A sweep then pairs the sample states with the other events and expects
 * no change wherever the main table has no entry. The last test chains transitions from idle back
 * to idle, feeding each result into the next call.
 */
#include "DictationCore/Session/SessionReducer.h"

#include "DictationCore/tests/Session/SessionPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillotte {
namespace {

using S = SessionState;
using E = SessionEvent;
using F = SessionEffect;

// These constants must stay above the tables. Objects at namespace scope in one file are
// initialised in order, and the tables read these while they are being built.
const auto kDenied = BlockedInsertionReason::appOnDenyList("org.gnome.Terminal");
const auto kNoSpeech = SessionError::speechEngineFailed("noSpeech");
// Differs from kNoSpeech on purpose: the row where a second failure arrives could not otherwise
// tell a replaced error from a kept one.
const auto kEarlier = SessionError::microphoneUnavailable();

// Same text as the finalised transcript in the table, so the row that leads here also proves that
// the payload is carried over.
S refining() { return S::refining("um so hello there"); }
S inserting() { return S::inserting("Hello there.", false); }
// Keeps the transcript as spoken along with the reason the clean-up gave up; the insertion that
// goes with it is marked raw.
S rawFallback() { return S::rawFallback("um so hello there", CleanupFailure::timedOut()); }
// The trailing space matters. The inserting state holds "Hello there." without it, so a match
// shows that the blocked state and the copied text come from the event and not from the earlier
// state.
S blocked() { return S::blockedInsertion("Hello there. ", kDenied); }
S done() { return S::done(2, false); }
S failed() { return S::error(kEarlier); }

// One expected transition: `from` and `event` are the input, `to` and `effects` the full answer.
// Several rows may share a state and event when the payload matters, as the two successful
// insertions do, one with the raw flag off and one with it on.
struct Row {
    // Becomes part of the gtest test name, so it must be unique across both tables and hold only
    // letters, digits and underscores.
    const char* name;
    SessionState from;
    SessionEvent event;
    SessionState to;
    // Listed in the order the reducer must return them; for example, capture stops before the
    // transcript is finalised.
    std::vector<SessionEffect> effects;
};

// clang-format off
const std::vector<Row> kTable = {
    {"idleTriggerPressedArms",              S::idle(),         E::triggerPressed(),                 S::armed(),         {F::armHoldTimer()}},
    {"armedHoldStartsListening",            S::armed(),        E::holdThresholdReached(),           S::listening(),     {F::startCapture(), F::showPill(), F::prewarmCleanup()}},
    {"armedReleaseReturnsToIdle",           S::armed(),        E::triggerReleased(),                S::idle(),          {F::cancelHoldTimer()}},
    {"armedCancelHidesNoPill",              S::armed(),        E::cancelRequested(),                S::idle(),          {F::cancelHoldTimer()}},
    {"listeningReleaseTranscribes",         S::listening(),    E::triggerReleased(),                S::transcribing(),  {F::stopCapture(), F::finaliseTranscript()}},
    {"listeningCancelDiscards",             S::listening(),    E::cancelRequested(),                S::idle(),          {F::stopCapture(), F::discardAudio(), F::hidePill()}},
    {"transcribingFinalisedRefines",        S::transcribing(), E::transcriptFinalised("um so hello there"), refining(), {F::runCleanup("um so hello there")}},
    {"transcribingNothingToInsert",         S::transcribing(), E::finishedWithNothingToInsert(),    S::idle(),          {F::hidePill()}},
    {"transcribingCancelDiscards",          S::transcribing(), E::cancelRequested(),                S::idle(),          {F::discardAudio(), F::hidePill()}},
    {"refiningSucceededInserts",            refining(),        E::cleanupSucceeded("Hello there."), inserting(),        {F::insert("Hello there.", false)}},
    {"refiningFailedInsertsTranscript",     refining(),        E::cleanupFailed(CleanupFailure::timedOut()), rawFallback(), {F::insert("um so hello there", true)}},
    {"refiningCancel",                      refining(),        E::cancelRequested(),                S::idle(),          {F::hidePill()}},
    {"insertingSucceededIsDone",            inserting(),       E::insertionSucceeded(2),            S::done(2, false),  {F::writeHistoryEntry(), F::scheduleDismiss()}},
    {"insertingKeepsItsRawFlag",            S::inserting("x", true), E::insertionSucceeded(1),      S::done(1, true),   {F::writeHistoryEntry(), F::scheduleDismiss()}},
    {"rawFallbackSucceededIsRawDone",       rawFallback(),     E::insertionSucceeded(4),            S::done(4, true),   {F::writeHistoryEntry(), F::scheduleDismiss()}},
    {"insertingBlockedCopiesFinalText",     inserting(),       E::insertionBlocked("Hello there. ", kDenied), blocked(), {F::copyToPasteboard("Hello there. "), F::writeHistoryEntry()}},
    {"rawFallbackBlockedCopiesFinalText",   rawFallback(),     E::insertionBlocked("Hello there. ", kDenied), blocked(), {F::copyToPasteboard("Hello there. "), F::writeHistoryEntry()}},
    {"insertingNothingToInsert",            inserting(),       E::finishedWithNothingToInsert(),    S::idle(),          {F::hidePill()}},
    {"rawFallbackNothingToInsert",          rawFallback(),     E::finishedWithNothingToInsert(),    S::idle(),          {F::hidePill()}},
    {"insertingCancel",                     inserting(),       E::cancelRequested(),                S::idle(),          {F::hidePill()}},
    {"rawFallbackCancel",                   rawFallback(),     E::cancelRequested(),                S::idle(),          {F::hidePill()}},
    {"blockedDismissed",                    blocked(),         E::dismissRequested(),               S::idle(),          {F::hidePill()}},
    {"doneDismissed",                       done(),            E::dismissRequested(),               S::idle(),          {F::hidePill()}},
    {"errorDismissed",                      failed(),          E::dismissRequested(),               S::idle(),          {F::hidePill()}},
    {"blockedCancelled",                    blocked(),         E::cancelRequested(),                S::idle(),          {F::hidePill()}},
    {"doneCancelled",                       done(),            E::cancelRequested(),                S::idle(),          {F::hidePill()}},
    {"errorCancelled",                      failed(),          E::cancelRequested(),                S::idle(),          {F::hidePill()}},
};

// `failed` is decided by the state alone, before the table.
const std::vector<Row> kFailedRows = {
    {"failedWhileIdleIsDropped",            S::idle(),         E::failed(kNoSpeech),                S::idle(),          {}},
    {"failedWhileArmed",                    S::armed(),        E::failed(kNoSpeech),                S::error(kNoSpeech), {F::cancelHoldTimer()}},
    {"failedWhileListeningStopsNoHidePill", S::listening(),    E::failed(kNoSpeech),                S::error(kNoSpeech), {F::stopCapture(), F::discardAudio()}},
    {"failedWhileTranscribing",             S::transcribing(), E::failed(kNoSpeech),                S::error(kNoSpeech), {F::discardAudio()}},
    {"failedWhileRefining",                 refining(),        E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
    {"failedWhileInserting",                inserting(),       E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
    {"failedWhileRawFallback",              rawFallback(),     E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
    {"failedWhileBlocked",                  blocked(),         E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
    {"failedWhileDone",                     done(),            E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
    {"laterErrorReplacesEarlier",           failed(),          E::failed(kNoSpeech),                S::error(kNoSpeech), {}},
};
// clang-format on

std::vector<Row> allRows() {
    // Works on a copy, because the sweep below reads kTable by itself and counts its pairs.
    // Failure rows added there would not belong to that count.
    std::vector<Row> rows = kTable;
    rows.insert(rows.end(), kFailedRows.begin(), kFailedRows.end());
    return rows;
}

class SessionTransitions : public ::testing::TestWithParam<Row> {};

TEST_P(SessionTransitions, Reduce) {
    const Row& row = GetParam();
    // Compares state and effects together, so an extra, missing or reordered effect fails the row
    // even when the state is right.
    EXPECT_EQ(SessionReducer::reduce(row.from, row.event), (SessionTransition{row.to, row.effects}));
}

// Without this name function gtest would number the cases, and a failure would not say which
// transition broke.
INSTANTIATE_TEST_SUITE_P(Session, SessionTransitions, ::testing::ValuesIn(allRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every state and every event that the tables above do not pair leaves the
// state exactly as it was (payload included) and asks for nothing: late
// results, a press while an outcome is shown, a dismissal mid-dictation.
TEST(SessionReducer, UnlistedPairsLeaveStateUnchanged) {
    // One sample of each of the ten states. Those with a payload use the helpers above, so a lost
    // or altered payload shows up as a difference.
    const std::vector<SessionState> states = {S::idle(),    S::armed(),     S::listening(), S::transcribing(),
                                              refining(),   inserting(),    rawFallback(),  blocked(),
                                              done(),       failed()};
    // Eleven events, without `failed`: that one has a row for each of the ten states in its own
    // table. The texts and numbers differ from the ones the states hold, so a late result that
    // slipped into a state would be noticed.
    const std::vector<SessionEvent> events = {E::triggerPressed(),
                                              E::holdThresholdReached(),
                                              E::triggerReleased(),
                                              E::cancelRequested(),
                                              E::transcriptFinalised("late transcript"),
                                              E::cleanupSucceeded("late clean-up"),
                                              E::cleanupFailed(CleanupFailure::rateLimited()),
                                              E::insertionSucceeded(9),
                                              E::insertionBlocked("late", BlockedInsertionReason::copyOnlyMode()),
                                              E::finishedWithNothingToInsert(),
                                              E::dismissRequested()};
    // Matches on the variant index alone, so payloads play no part. Both rows for a successful
    // insertion out of the inserting state therefore cover a single pair.
    const auto listed = [](const SessionState& s, const SessionEvent& e) {
        for (const Row& row : kTable)
            if (row.from.value.index() == s.value.index() && row.event.value.index() == e.value.index()) return true;
        return false;
    };
    int unlisted = 0;
    for (const auto& state : states) {
        for (const auto& event : events) {
            if (listed(state, event)) continue;
            ++unlisted;
            // Names the pair in the failure message, since the loop variables would not show up
            // there otherwise.
            SCOPED_TRACE(std::string(caseName(state)) + " + " + std::string(caseName(event)));
            // The expected value reuses the input state itself, and the empty list means that
            // nothing may be started or stopped.
            EXPECT_EQ(SessionReducer::reduce(state, event), (SessionTransition{state, {}}));
        }
    }
    // Ten states times eleven events make 110 pairs. The table has 27 rows but 26 distinct pairs,
    // because one pair appears twice, which leaves 84 to sweep. A row for a new pair changes this
    // number, and the count has to be updated with it.
    EXPECT_EQ(unlisted, 110 - 26) << "26 of the 110 pairs are in the table";
}

TEST(SessionReducer, StatesCompareTextCanonically) {
    EXPECT_EQ(S::refining("caf\u00e9"), S::refining("cafe\u0301"));
    // The text is identical here, so the raw flag alone must keep the two states apart.
    EXPECT_NE(S::inserting("caf\u00e9", false), S::inserting("caf\u00e9", true));
    EXPECT_EQ(F::insert("\u00c5", true), F::insert("A\u030a", true));
    // The payload travels unchanged: the reducer does not normalise it.
    const auto t = SessionReducer::reduce(S::transcribing(), E::transcriptFinalised("cafe\u0301"));
    // Comparing whole states would accept either spelling, so the check reads the transcript
    // itself.
    EXPECT_EQ(t.state.getIf<S::Refining>()->transcript, "cafe\u0301");
}

TEST(SessionReducer, NormalRoadEndsIdleWithHistoryWrittenOnce) {
    // Passes through armed, listening, transcribing, refining, inserting and done, then back to
    // idle. The order matters: an event that arrives in the wrong state is ignored, and the walk
    // would stall there.
    const std::vector<SessionEvent> road = {E::triggerPressed(),     E::holdThresholdReached(),
                                            E::triggerReleased(),    E::transcriptFinalised("hello"),
                                            E::cleanupSucceeded("Hello."), E::insertionSucceeded(1),
                                            E::dismissRequested()};
    SessionState state = S::idle();
    int historyWrites = 0;
    for (const auto& event : road) {
        auto t = SessionReducer::reduce(state, event);
        // The test for the effect yields a bool, which adds 0 or 1.
        for (const auto& effect : t.effects) historyWrites += effect.is<F::WriteHistoryEntry>();
        // The new state replaces the old one only after the reducer has read it, and becomes the
        // input of the next step.
        state = std::move(t.state);
    }
    EXPECT_EQ(state, S::idle());
    // The successful insertion writes the entry; dismissing the outcome afterwards must not write
    // a second.
    EXPECT_EQ(historyWrites, 1);
}

} // namespace
} // namespace quillotte
