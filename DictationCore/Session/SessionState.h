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

// The state of the current dictation. The pill, the menu-bar label and the
// home panel show it, payloads included. The initial state is idle.
struct SessionState {
    // Nothing under way; the pill is hidden.
    struct Idle {
        static constexpr std::string_view name = "idle";
        friend bool operator==(Idle, Idle) = default;
    };
    // Trigger down, hold threshold not yet reached.
    struct Armed {
        static constexpr std::string_view name = "armed";
        friend bool operator==(Armed, Armed) = default;
    };
    struct Listening {
        static constexpr std::string_view name = "listening";
        friend bool operator==(Listening, Listening) = default;
    };
    // Capture stopped; waiting for the final transcript.
    struct Transcribing {
        static constexpr std::string_view name = "transcribing";
        friend bool operator==(Transcribing, Transcribing) = default;
    };
    // The clean-up of `transcript` runs.
    struct Refining {
        static constexpr std::string_view name = "refining";
        std::string transcript;
        friend bool operator==(const Refining& a, const Refining& b) {
            return canonicallyEqual(a.transcript, b.transcript);
        }
    };
    // `text` is being inserted; isRaw is always false on this road.
    struct Inserting {
        static constexpr std::string_view name = "inserting";
        std::string text;
        bool isRaw = false;
        friend bool operator==(const Inserting& a, const Inserting& b) {
            return canonicallyEqual(a.text, b.text) && a.isRaw == b.isRaw;
        }
    };
    // Clean-up failed; the raw transcript is being inserted.
    struct RawFallback {
        static constexpr std::string_view name = "rawFallback";
        std::string transcript;
        CleanupFailure reason;
        friend bool operator==(const RawFallback& a, const RawFallback& b) {
            return canonicallyEqual(a.transcript, b.transcript) && a.reason == b.reason;
        }
    };
    // The text was not typed into the target; it was put on the pasteboard.
    struct BlockedInsertion {
        static constexpr std::string_view name = "blockedInsertion";
        std::string text;
        BlockedInsertionReason reason;
        friend bool operator==(const BlockedInsertion& a, const BlockedInsertion& b) {
            return canonicallyEqual(a.text, b.text) && a.reason == b.reason;
        }
    };
    struct Done {
        static constexpr std::string_view name = "done";
        std::int64_t wordCount = 0;
        bool wasRaw = false;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Error {
        static constexpr std::string_view name = "error";
        SessionError error;
        friend bool operator==(const Error&, const Error&) = default;
    };

    using Value = std::variant<Idle, Armed, Listening, Transcribing, Refining, Inserting, RawFallback, BlockedInsertion,
                               Done, Error>;
    Value value;

    static SessionState idle() { return {Idle{}}; }
    static SessionState armed() { return {Armed{}}; }
    static SessionState listening() { return {Listening{}}; }
    static SessionState transcribing() { return {Transcribing{}}; }
    static SessionState refining(std::string transcript) { return {Refining{std::move(transcript)}}; }
    static SessionState inserting(std::string text, bool isRaw) { return {Inserting{std::move(text), isRaw}}; }
    static SessionState rawFallback(std::string transcript, CleanupFailure reason) {
        return {RawFallback{std::move(transcript), std::move(reason)}};
    }
    static SessionState blockedInsertion(std::string text, BlockedInsertionReason reason) {
        return {BlockedInsertion{std::move(text), std::move(reason)}};
    }
    static SessionState done(std::int64_t wordCount, bool wasRaw) { return {Done{wordCount, wasRaw}}; }
    static SessionState error(SessionError error) { return {Error{std::move(error)}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const SessionState&, const SessionState&) = default;
};

inline std::string_view caseName(const SessionState& s) { return variantCaseName(s.value); }

} // namespace quillotte
