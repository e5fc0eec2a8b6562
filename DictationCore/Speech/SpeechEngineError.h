#pragma once

#include "DictationCore/Speech/SpeechEngineFailureCode.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The one error type that speech operations fail with. Engines convert every
// foreign error with `from` before it leaves them.
struct SpeechEngineError {
    // Any other failure; the code is a well-known SpeechEngineFailureCode or
    // names the underlying error as "domain.code".
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string code;
        friend bool operator==(const Failed& a, const Failed& b) { return canonicallyEqual(a.code, b.code); }
    };
    // The operation needs a prepared engine or a transcription in flight.
    struct NotPrepared {
        static constexpr std::string_view name = "notPrepared";
        friend bool operator==(NotPrepared, NotPrepared) = default;
    };
    struct PermissionDenied {
        static constexpr std::string_view name = "permissionDenied";
        friend bool operator==(PermissionDenied, PermissionDenied) = default;
    };
    // The model is missing or could not be loaded.
    struct ModelUnavailable {
        static constexpr std::string_view name = "modelUnavailable";
        friend bool operator==(ModelUnavailable, ModelUnavailable) = default;
    };
    struct LocaleNotSupported {
        static constexpr std::string_view name = "localeNotSupported";
        friend bool operator==(LocaleNotSupported, LocaleNotSupported) = default;
    };
    struct AudioFormatUnsupported {
        static constexpr std::string_view name = "audioFormatUnsupported";
        friend bool operator==(AudioFormatUnsupported, AudioFormatUnsupported) = default;
    };
    struct Cancelled {
        static constexpr std::string_view name = "cancelled";
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    using Value = std::variant<Failed, NotPrepared, PermissionDenied, ModelUnavailable, LocaleNotSupported,
                               AudioFormatUnsupported, Cancelled>;

    Value value;

    static SpeechEngineError failed(std::string code) { return {Failed{std::move(code)}}; }
    static SpeechEngineError notPrepared() { return {NotPrepared{}}; }
    static SpeechEngineError permissionDenied() { return {PermissionDenied{}}; }
    static SpeechEngineError modelUnavailable() { return {ModelUnavailable{}}; }
    static SpeechEngineError localeNotSupported() { return {LocaleNotSupported{}}; }
    static SpeechEngineError audioFormatUnsupported() { return {AudioFormatUnsupported{}}; }
    static SpeechEngineError cancelled() { return {Cancelled{}}; }

    // A SpeechEngineError passes unchanged, a task cancellation becomes
    // `cancelled`, and any other error `failed` with the code "domain.code".
    static SpeechEngineError from(const AnyError& error);

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    friend bool operator==(const SpeechEngineError&, const SpeechEngineError&) = default;
};

inline std::string_view caseName(const SpeechEngineError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const SpeechEngineError&) { return "quillotte.SpeechEngineError"; }
inline long errorCode(const SpeechEngineError& e) { return static_cast<long>(e.value.index()); }

} // namespace quillotte
