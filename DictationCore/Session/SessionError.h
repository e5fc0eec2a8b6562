/*
 * Holds the reason a dictation failed as one case of a closed set, two of which carry detail. The
 * static functions build a value, is and getIf read it back, and errorDomain with errorCode
 * identify it by a domain and a number. A SessionError travels inside SessionEvent::Failed into
 * SessionState::Error, and SessionErrorText turns it into a sentence.
 */
#pragma once

#include "DictationCore/Insertion/InsertionError.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Why a dictation failed. The session's own failures use speechEngineFailed
// with a short code naming the place ("capture", "finalise", "noSpeech", ...).
struct SessionError {
    struct SpeechEngineFailed {
        static constexpr std::string_view name = "speechEngineFailed";
        std::string code;
        // Written by hand so that codes are compared through canonicallyEqual; a defaulted
        // operator would use the plain comparison of std::string.
        friend bool operator==(const SpeechEngineFailed& a, const SpeechEngineFailed& b) {
            return canonicallyEqual(a.code, b.code);
        }
    };
    struct InsertionFailed {
        static constexpr std::string_view name = "insertionFailed";
        InsertionError error;
        friend bool operator==(const InsertionFailed&, const InsertionFailed&) = default;
    };
    struct MicrophonePermissionDenied {
        static constexpr std::string_view name = "microphonePermissionDenied";
        friend bool operator==(MicrophonePermissionDenied, MicrophonePermissionDenied) = default;
    };
    struct MicrophoneUnavailable {
        static constexpr std::string_view name = "microphoneUnavailable";
        friend bool operator==(MicrophoneUnavailable, MicrophoneUnavailable) = default;
    };
    struct InputMonitoringPermissionDenied {
        static constexpr std::string_view name = "inputMonitoringPermissionDenied";
        friend bool operator==(InputMonitoringPermissionDenied, InputMonitoringPermissionDenied) = default;
    };
    struct SpeechEngineUnavailable {
        static constexpr std::string_view name = "speechEngineUnavailable";
        friend bool operator==(SpeechEngineUnavailable, SpeechEngineUnavailable) = default;
    };
    struct Cancelled {
        static constexpr std::string_view name = "cancelled";
        friend bool operator==(Cancelled, Cancelled) = default;
    };

    using Value = std::variant<SpeechEngineFailed, InsertionFailed, MicrophonePermissionDenied, MicrophoneUnavailable,
                               InputMonitoringPermissionDenied, SpeechEngineUnavailable, Cancelled>;
    // The order of the alternatives in Value matters, because errorCode returns the index. Add a
    // new case at the end, or the numbers of the existing ones shift.
    Value value;

    static SessionError speechEngineFailed(std::string code) { return {SpeechEngineFailed{std::move(code)}}; }
    static SessionError insertionFailed(InsertionError error) { return {InsertionFailed{std::move(error)}}; }
    static SessionError microphonePermissionDenied() { return {MicrophonePermissionDenied{}}; }
    static SessionError microphoneUnavailable() { return {MicrophoneUnavailable{}}; }
    static SessionError inputMonitoringPermissionDenied() { return {InputMonitoringPermissionDenied{}}; }
    static SessionError speechEngineUnavailable() { return {SpeechEngineUnavailable{}}; }
    static SessionError cancelled() { return {Cancelled{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    // Gives null when another case is held. The pointer leads into this object, so it must not
    // outlive it or a new assignment to value.
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const SessionError&, const SessionError&) = default;
};

inline std::string_view caseName(const SessionError& e) { return variantCaseName(e.value); }

inline std::string_view errorDomain(const SessionError&) { return "quillotte.SessionError"; }
// The zero-based place in Value: speechEngineFailed gives 0, insertionFailed 1 and cancelled 6.
// The payload plays no part, so the codes "capture" and "noSpeech" both give 0.
inline long errorCode(const SessionError& e) { return static_cast<long>(e.value.index()); }

} // namespace quillotte
