/*
 * Describes why a language model session gave no answer, as a value that can be compared, named
 * and turned into an error code. Three enums hold the detailed reasons, and
 * LanguageModelSessionError wraps one of them, a cancellation or a free description in a variant.
 * Code that fails builds the value with a static factory; code that handles it asks getIf for the
 * kind it knows. The tables at the end pair each enumerator with its spelling.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte::platform {

// The errors of a session's answer, as the model's framework names them.
enum class GenerationError {
    exceededContextWindowSize,
    assetsUnavailable,
    guardrailViolation,
    unsupportedGuide,
    unsupportedLanguageOrLocale,
    decodingFailure,
    rateLimited,
    concurrentRequests,
    refusal,
    // Any case the framework has beyond these.
    other,
};

// The framework's newer error kind.
enum class LanguageModelError {
    // Some reasons also exist in GenerationError, at times under another name, such as
    // exceededContextWindowSize there. They are separate values, so a handler that looks for one
    // kind does not see the other.
    contextSizeExceeded,
    rateLimited,
    guardrailViolation,
    refusal,
    unsupportedCapability,
    unsupportedTranscriptContent,
    unsupportedGenerationGuide,
    unsupportedLanguageOrLocale,
    timeout,
    other,
};

// The private-cloud model's own errors.
enum class PrivateCloudModelError { networkFailure, quotaLimitReached, other };

// Why a session gave no answer: one of the kinds above, the cancellation of
// the awaiting task, or an error none of them names.
struct LanguageModelSessionError {
    // The wrapper structs make each kind a distinct variant alternative, so equal reasons from
    // different enums stay apart: generation(rateLimited) is not equal to
    // languageModel(rateLimited).
    struct Generation {
        static constexpr std::string_view name = "generation";
        GenerationError error = GenerationError::other;
        friend bool operator==(Generation, Generation) = default;
    };
    struct Model {
        static constexpr std::string_view name = "languageModel";
        LanguageModelError error = LanguageModelError::other;
        friend bool operator==(Model, Model) = default;
    };
    struct PrivateCloud {
        static constexpr std::string_view name = "privateCloud";
        PrivateCloudModelError error = PrivateCloudModelError::other;
        friend bool operator==(PrivateCloud, PrivateCloud) = default;
    };
    struct Cancelled {
        static constexpr std::string_view name = "cancelled";
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    // Two of these are equal only when their descriptions match exactly.
    struct Unrecognised {
        static constexpr std::string_view name = "unrecognised";
        std::string description;
        friend bool operator==(const Unrecognised&, const Unrecognised&) = default;
    };
    // The order matters: errorCode returns the position in this list, so inserting or moving an
    // alternative changes existing codes. A default-constructed error holds the first one,
    // Generation with other.
    std::variant<Generation, Model, PrivateCloud, Cancelled, Unrecognised> value;

    static LanguageModelSessionError generation(GenerationError e) { return {Generation{e}}; }
    static LanguageModelSessionError languageModel(LanguageModelError e) { return {Model{e}}; }
    static LanguageModelSessionError privateCloud(PrivateCloudModelError e) { return {PrivateCloud{e}}; }
    static LanguageModelSessionError cancelled() { return {Cancelled{}}; }
    static LanguageModelSessionError unrecognised(std::string description) { return {Unrecognised{std::move(description)}}; }

    template <class Case>
    const Case* getIf() const {
        // Null when another kind is held: for languageModel(timeout), getIf<Model>() points at the
        // reason and getIf<Generation>() gives null. The pointer leads into this object, so it
        // must not outlive it or be used after value is assigned another kind.
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const LanguageModelSessionError&, const LanguageModelSessionError&) = default;
};

inline std::string_view caseName(const LanguageModelSessionError& e) { return variantCaseName(e.value); }
// The domain is the same for every error, so its argument goes unused.
inline std::string_view errorDomain(const LanguageModelSessionError&) { return "quillotte.LanguageModelSessionError"; }
// The code tells the kind, not the reason: each Generation error gives 0, Model 1, PrivateCloud 2,
// Cancelled 3 and Unrecognised 4. To tell refusal from rateLimited, read the case itself.
inline long errorCode(const LanguageModelSessionError& e) { return static_cast<long>(e.value.index()); }

} // namespace quillotte::platform

// Specialised outside the platform namespace because the template belongs to quillotte, and a
// specialisation has to stand in a namespace that encloses it.
template <>
struct quillotte::EnumTable<quillotte::platform::GenerationError> {
    using E = quillotte::platform::GenerationError;
    // Written by hand in the order of the enum; a new enumerator needs its own entry here.
    static constexpr std::array entries{
        EnumEntry{E::exceededContextWindowSize, "exceededContextWindowSize"},
        EnumEntry{E::assetsUnavailable, "assetsUnavailable"},
        EnumEntry{E::guardrailViolation, "guardrailViolation"},
        EnumEntry{E::unsupportedGuide, "unsupportedGuide"},
        EnumEntry{E::unsupportedLanguageOrLocale, "unsupportedLanguageOrLocale"},
        EnumEntry{E::decodingFailure, "decodingFailure"},
        EnumEntry{E::rateLimited, "rateLimited"},
        EnumEntry{E::concurrentRequests, "concurrentRequests"},
        EnumEntry{E::refusal, "refusal"},
        EnumEntry{E::other, "other"},
    };
};
template <>
struct quillotte::EnumTable<quillotte::platform::LanguageModelError> {
    using E = quillotte::platform::LanguageModelError;
    static constexpr std::array entries{
        EnumEntry{E::contextSizeExceeded, "contextSizeExceeded"},
        EnumEntry{E::rateLimited, "rateLimited"},
        EnumEntry{E::guardrailViolation, "guardrailViolation"},
        EnumEntry{E::refusal, "refusal"},
        EnumEntry{E::unsupportedCapability, "unsupportedCapability"},
        EnumEntry{E::unsupportedTranscriptContent, "unsupportedTranscriptContent"},
        EnumEntry{E::unsupportedGenerationGuide, "unsupportedGenerationGuide"},
        EnumEntry{E::unsupportedLanguageOrLocale, "unsupportedLanguageOrLocale"},
        EnumEntry{E::timeout, "timeout"},
        EnumEntry{E::other, "other"},
    };
};
template <>
struct quillotte::EnumTable<quillotte::platform::PrivateCloudModelError> {
    using E = quillotte::platform::PrivateCloudModelError;
    static constexpr std::array entries{EnumEntry{E::networkFailure, "networkFailure"},
                                        EnumEntry{E::quotaLimitReached, "quotaLimitReached"},
                                        EnumEntry{E::other, "other"}};
};
