/*
 * Decides the next state and the effects of one event, without doing any of the work itself. A
 * failure goes to onFailure; anything else runs through a chain that picks the state first and the
 * event second. Pairs that no branch answers fall to the last return. Since the owner runs effects
 * in order, their order in each list counts.
 */
#include "DictationCore/Session/SessionReducer.h"

namespace quillotte::SessionReducer {

namespace {

using State = SessionState;
using Event = SessionEvent;
using Effect = SessionEffect;

// `failed` is decided by the state alone, before the table.
SessionTransition onFailure(const State& state, const SessionError& error) {
    // With no dictation under way there is nothing to fail, so a late error is dropped and shows
    // nothing.
    if (state.is<State::Idle>()) return {state, {}};
    // Capture starts only at the threshold, so the timer is all there is to undo.
    if (state.is<State::Armed>()) return {State::error(error), {Effect::cancelHoldTimer()}};
    if (state.is<State::Listening>()) return {State::error(error), {Effect::stopCapture(), Effect::discardAudio()}};
    // Capture was already stopped on leaving listening; only the audio remains to be dropped.
    if (state.is<State::Transcribing>()) return {State::error(error), {Effect::discardAudio()}};
    // The pill keeps showing the session, now in error; a later error replaces an earlier one.
    return {State::error(error), {}};
}

} // namespace

SessionTransition reduce(const SessionState& state, const SessionEvent& event) {
    if (const auto* failed = event.getIf<Event::Failed>()) return onFailure(state, failed->error);

    const bool cancel = event.is<Event::CancelRequested>();

    if (state.is<State::Idle>()) {
        if (event.is<Event::TriggerPressed>()) return {State::armed(), {Effect::armHoldTimer()}};
    } else if (state.is<State::Armed>()) {
        if (event.is<Event::HoldThresholdReached>())
            return {State::listening(), {Effect::startCapture(), Effect::showPill(), Effect::prewarmCleanup()}};
        // The pill was never shown, so there is nothing to hide.
        if (event.is<Event::TriggerReleased>() || cancel) return {State::idle(), {Effect::cancelHoldTimer()}};
    } else if (state.is<State::Listening>()) {
        // Capture stops before the transcript is finalised, so the final text covers a recording
        // that has ended.
        if (event.is<Event::TriggerReleased>())
            return {State::transcribing(), {Effect::stopCapture(), Effect::finaliseTranscript()}};
        if (cancel) return {State::idle(), {Effect::stopCapture(), Effect::discardAudio(), Effect::hidePill()}};
    } else if (state.is<State::Transcribing>()) {
        // The transcript is copied twice: the effect feeds the clean-up, and the state keeps it
        // for the fallback below.
        if (const auto* finalised = event.getIf<Event::TranscriptFinalised>())
            return {State::refining(finalised->transcript), {Effect::runCleanup(finalised->transcript)}};
        if (event.is<Event::FinishedWithNothingToInsert>()) return {State::idle(), {Effect::hidePill()}};
        if (cancel) return {State::idle(), {Effect::discardAudio(), Effect::hidePill()}};
    } else if (const auto* refining = state.getIf<State::Refining>()) {
        if (const auto* cleaned = event.getIf<Event::CleanupSucceeded>())
            return {State::inserting(cleaned->text, false), {Effect::insert(cleaned->text, false)}};
        // A failed clean-up never loses the dictation: the transcript that entered it goes in.
        if (const auto* cleanupFailed = event.getIf<Event::CleanupFailed>())
            return {State::rawFallback(refining->transcript, cleanupFailed->failure),
                    {Effect::insert(refining->transcript, true)}};
        if (cancel) return {State::idle(), {Effect::hidePill()}};
    } else if (state.is<State::Inserting>() || state.is<State::RawFallback>()) {
        if (const auto* succeeded = event.getIf<Event::InsertionSucceeded>()) {
            const auto* inserting = state.getIf<State::Inserting>();
            // RawFallback has no isRaw field because it is raw by definition. With a wordCount of
            // 12 it ends as done(12, true), while inserting(text, false) ends as done(12, false).
            const bool wasRaw = inserting ? inserting->isRaw : true;
            return {State::done(succeeded->wordCount, wasRaw), {Effect::writeHistoryEntry(), Effect::scheduleDismiss()}};
        }
        // Unlike success, this schedules no dismissal, so the notice stays until someone closes
        // it.
        if (const auto* blocked = event.getIf<Event::InsertionBlocked>())
            return {State::blockedInsertion(blocked->finalText, blocked->reason),
                    {Effect::copyToPasteboard(blocked->finalText), Effect::writeHistoryEntry()}};
        if (event.is<Event::FinishedWithNothingToInsert>() || cancel) return {State::idle(), {Effect::hidePill()}};
    } else {
        // The outcome states: blockedInsertion, done and error end only when dismissed or cancelled.
        if (event.is<Event::DismissRequested>() || cancel) return {State::idle(), {Effect::hidePill()}};
    }
    // Reached, for example, when cleanupSucceeded arrives after a cancel has led to idle, or when
    // the trigger is pressed while transcribing.
    return {state, {}};
}

} // namespace quillotte::SessionReducer
