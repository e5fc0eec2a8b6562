/*
 * Carries what happened to a dictation into SessionReducer::reduce, as one of twelve cases with
 * the data the next step needs. The session's owner builds an event with a static function; the
 * reducer tests it with is, or reads its payload through getIf. Texts and counts held here are
 * copied on into the new state and its effects, so an event need not live past the call.
 */
#pragma once

#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// One input of the session state machine, sent by the session's owner.
struct SessionEvent {
    // The trigger went down (the trigger machine armed its hold timer).
    struct TriggerPressed {
        static constexpr std::string_view name = "triggerPressed";
        friend bool operator==(TriggerPressed, TriggerPressed) = default;
    };
    // Held past the threshold, or a tap locked a hands-free dictation.
    struct HoldThresholdReached {
        static constexpr std::string_view name = "holdThresholdReached";
        friend bool operator==(HoldThresholdReached, HoldThresholdReached) = default;
    };
    // The held or locked dictation ends normally.
    struct TriggerReleased {
        static constexpr std::string_view name = "triggerReleased";
        friend bool operator==(TriggerReleased, TriggerReleased) = default;
    };
    // Leads back to idle from each state except idle itself, where it changes nothing. Which
    // effects go with it depends on how far the dictation had come.
    struct CancelRequested {
        static constexpr std::string_view name = "cancelRequested";
        friend bool operator==(CancelRequested, CancelRequested) = default;
    };
    // Acted on only while transcribing. The transcript goes both to the clean-up and into the
    // refining state, which keeps it in case the clean-up fails.
    struct TranscriptFinalised {
        static constexpr std::string_view name = "transcriptFinalised";
        std::string transcript;
        friend bool operator==(const TranscriptFinalised& a, const TranscriptFinalised& b) {
            return canonicallyEqual(a.transcript, b.transcript);
        }
    };
    // Acted on only while refining; text then takes the place of the transcript as what is
    // inserted.
    struct CleanupSucceeded {
        static constexpr std::string_view name = "cleanupSucceeded";
        std::string text;
        friend bool operator==(const CleanupSucceeded& a, const CleanupSucceeded& b) {
            return canonicallyEqual(a.text, b.text);
        }
    };
    // Clean-up failed or its answer was rejected.
    struct CleanupFailed {
        static constexpr std::string_view name = "cleanupFailed";
        // Kept as the reason in the rawFallback state, beside the transcript that is inserted
        // instead.
        CleanupFailure failure;
        friend bool operator==(const CleanupFailed&, const CleanupFailed&) = default;
    };
    struct InsertionSucceeded {
        static constexpr std::string_view name = "insertionSucceeded";
        // Copied as it stands into SessionState::Done; the reducer neither counts words nor checks
        // the range.
        std::int64_t wordCount = 0;
        friend bool operator==(const InsertionSucceeded&, const InsertionSucceeded&) = default;
    };
    // The text, as prepared by the owner for insertion, cannot be typed into the target.
    struct InsertionBlocked {
        static constexpr std::string_view name = "insertionBlocked";
        // The reducer takes this text, not the one held in the inserting or rawFallback state, for
        // both the blockedInsertion state and the pasteboard.
        std::string finalText;
        BlockedInsertionReason reason;
        friend bool operator==(const InsertionBlocked& a, const InsertionBlocked& b) {
            return canonicallyEqual(a.finalText, b.finalText) && a.reason == b.reason;
        }
    };
    // A spoken command ran instead, or the text cleaned up to nothing.
    struct FinishedWithNothingToInsert {
        static constexpr std::string_view name = "finishedWithNothingToInsert";
        friend bool operator==(FinishedWithNothingToInsert, FinishedWithNothingToInsert) = default;
    };
    // Closes an outcome that is still showing: blockedInsertion, done or error. In a state where
    // work is under way it does nothing, so a late dismissal cannot end a newer dictation.
    struct DismissRequested {
        static constexpr std::string_view name = "dismissRequested";
        friend bool operator==(DismissRequested, DismissRequested) = default;
    };
    // Handled before all other events, by the state alone. Every state but idle moves to error,
    // even one that already shows an outcome.
    struct Failed {
        static constexpr std::string_view name = "failed";
        SessionError error;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    using Value = std::variant<TriggerPressed, HoldThresholdReached, TriggerReleased, CancelRequested,
                               TranscriptFinalised, CleanupSucceeded, CleanupFailed, InsertionSucceeded,
                               InsertionBlocked, FinishedWithNothingToInsert, DismissRequested, Failed>;
    // A default-constructed SessionEvent holds TriggerPressed, the first alternative, so build
    // events through the functions below.
    Value value;

    static SessionEvent triggerPressed() { return {TriggerPressed{}}; }
    static SessionEvent holdThresholdReached() { return {HoldThresholdReached{}}; }
    static SessionEvent triggerReleased() { return {TriggerReleased{}}; }
    static SessionEvent cancelRequested() { return {CancelRequested{}}; }
    static SessionEvent transcriptFinalised(std::string transcript) {
        return {TranscriptFinalised{std::move(transcript)}};
    }
    static SessionEvent cleanupSucceeded(std::string text) { return {CleanupSucceeded{std::move(text)}}; }
    static SessionEvent cleanupFailed(CleanupFailure failure) { return {CleanupFailed{std::move(failure)}}; }
    static SessionEvent insertionSucceeded(std::int64_t wordCount) { return {InsertionSucceeded{wordCount}}; }
    static SessionEvent insertionBlocked(std::string finalText, BlockedInsertionReason reason) {
        return {InsertionBlocked{std::move(finalText), std::move(reason)}};
    }
    static SessionEvent finishedWithNothingToInsert() { return {FinishedWithNothingToInsert{}}; }
    static SessionEvent dismissRequested() { return {DismissRequested{}}; }
    static SessionEvent failed(SessionError error) { return {Failed{std::move(error)}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    // Gives null when another case is held, which lets the reducer test and read in one if
    // statement. The pointer is valid only while this event lives unchanged.
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    // Two events are equal when they hold the same case and that case's own operator agrees, so
    // transcripts are still compared through canonicallyEqual.
    friend bool operator==(const SessionEvent&, const SessionEvent&) = default;
};

inline std::string_view caseName(const SessionEvent& e) { return variantCaseName(e.value); }

} // namespace quillotte
