#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// What the session's owner must do, in list order.
struct SessionEffect {
    // Nothing of its own on the session side: the trigger machine's hold timer already runs.
    struct ArmHoldTimer {
        static constexpr std::string_view name = "armHoldTimer";
        friend bool operator==(ArmHoldTimer, ArmHoldTimer) = default;
    };
    // Likewise: the trigger machine cancels its own timer.
    struct CancelHoldTimer {
        static constexpr std::string_view name = "cancelHoldTimer";
        friend bool operator==(CancelHoldTimer, CancelHoldTimer) = default;
    };
    // Open a capture session for the frontmost application and stream audio to the speech engine.
    struct StartCapture {
        static constexpr std::string_view name = "startCapture";
        friend bool operator==(StartCapture, StartCapture) = default;
    };
    struct ShowPill {
        static constexpr std::string_view name = "showPill";
        friend bool operator==(ShowPill, ShowPill) = default;
    };
    // Warm the clean-up engine up in the background.
    struct PrewarmCleanup {
        static constexpr std::string_view name = "prewarmCleanup";
        friend bool operator==(PrewarmCleanup, PrewarmCleanup) = default;
    };
    struct StopCapture {
        static constexpr std::string_view name = "stopCapture";
        friend bool operator==(StopCapture, StopCapture) = default;
    };
    // Drop what was captured; none of it is transcribed or kept.
    struct DiscardAudio {
        static constexpr std::string_view name = "discardAudio";
        friend bool operator==(DiscardAudio, DiscardAudio) = default;
    };
    // Ask for the final transcript, then send transcriptFinalised,
    // finishedWithNothingToInsert or failed.
    struct FinaliseTranscript {
        static constexpr std::string_view name = "finaliseTranscript";
        friend bool operator==(FinaliseTranscript, FinaliseTranscript) = default;
    };
    // Clean `transcript` up, then send cleanupSucceeded or cleanupFailed.
    struct RunCleanup {
        static constexpr std::string_view name = "runCleanup";
        std::string transcript;
        friend bool operator==(const RunCleanup& a, const RunCleanup& b) {
            return canonicallyEqual(a.transcript, b.transcript);
        }
    };
    // Prepare and insert `text`, then send insertionSucceeded, insertionBlocked,
    // finishedWithNothingToInsert or failed.
    struct Insert {
        static constexpr std::string_view name = "insert";
        std::string text;
        bool isRaw = false;
        friend bool operator==(const Insert& a, const Insert& b) {
            return canonicallyEqual(a.text, b.text) && a.isRaw == b.isRaw;
        }
    };
    struct CopyToPasteboard {
        static constexpr std::string_view name = "copyToPasteboard";
        std::string text;
        friend bool operator==(const CopyToPasteboard& a, const CopyToPasteboard& b) {
            return canonicallyEqual(a.text, b.text);
        }
    };
    struct WriteHistoryEntry {
        static constexpr std::string_view name = "writeHistoryEntry";
        friend bool operator==(WriteHistoryEntry, WriteHistoryEntry) = default;
    };
    // Start a timer that later sends dismissRequested.
    struct ScheduleDismiss {
        static constexpr std::string_view name = "scheduleDismiss";
        friend bool operator==(ScheduleDismiss, ScheduleDismiss) = default;
    };
    // Hide the pill and close the session's presentation.
    struct HidePill {
        static constexpr std::string_view name = "hidePill";
        friend bool operator==(HidePill, HidePill) = default;
    };

    using Value = std::variant<ArmHoldTimer, CancelHoldTimer, StartCapture, ShowPill, PrewarmCleanup, StopCapture,
                               DiscardAudio, FinaliseTranscript, RunCleanup, Insert, CopyToPasteboard,
                               WriteHistoryEntry, ScheduleDismiss, HidePill>;
    Value value;

    static SessionEffect armHoldTimer() { return {ArmHoldTimer{}}; }
    static SessionEffect cancelHoldTimer() { return {CancelHoldTimer{}}; }
    static SessionEffect startCapture() { return {StartCapture{}}; }
    static SessionEffect showPill() { return {ShowPill{}}; }
    static SessionEffect prewarmCleanup() { return {PrewarmCleanup{}}; }
    static SessionEffect stopCapture() { return {StopCapture{}}; }
    static SessionEffect discardAudio() { return {DiscardAudio{}}; }
    static SessionEffect finaliseTranscript() { return {FinaliseTranscript{}}; }
    static SessionEffect runCleanup(std::string transcript) { return {RunCleanup{std::move(transcript)}}; }
    static SessionEffect insert(std::string text, bool isRaw) { return {Insert{std::move(text), isRaw}}; }
    static SessionEffect copyToPasteboard(std::string text) { return {CopyToPasteboard{std::move(text)}}; }
    static SessionEffect writeHistoryEntry() { return {WriteHistoryEntry{}}; }
    static SessionEffect scheduleDismiss() { return {ScheduleDismiss{}}; }
    static SessionEffect hidePill() { return {HidePill{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const SessionEffect&, const SessionEffect&) = default;
};

inline std::string_view caseName(const SessionEffect& e) { return variantCaseName(e.value); }

} // namespace quillotte
