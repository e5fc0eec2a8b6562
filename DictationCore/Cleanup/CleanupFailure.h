/*
 * Models a failure as a tagged union: one small struct for each case, held in a variant. The
 * static factories build values, `is` and `getIf` inspect them, and the free functions derive a
 * case name and a numeric code from the same variant. Two cases carry data, a rejection and a code
 * string; the others are empty tags, so two values of such a case compare equal.
 */
#pragma once

#include "DictationCore/Cleanup/PostCheckRejection.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Why the clean-up step produced no usable text. The one error type of every
// clean-up operation; the session then inserts the raw transcript.
struct CleanupFailure {
    struct PostCheckRejected {
        static constexpr std::string_view name = "postCheckRejected";
        PostCheckRejection rejection = PostCheckRejection::refusal;
        friend bool operator==(const PostCheckRejected&, const PostCheckRejected&) = default;
    };
    struct Other {
        static constexpr std::string_view name = "other";
        std::string code;
        // Goes through canonicallyEqual because a defaulted == would compare the strings byte by
        // byte. The defaulted == of CleanupFailure reaches this through the variant.
        friend bool operator==(const Other& a, const Other& b) { return canonicallyEqual(a.code, b.code); }
    };
    struct EngineUnavailable {
        static constexpr std::string_view name = "engineUnavailable";
        friend bool operator==(EngineUnavailable, EngineUnavailable) = default;
    };
    struct TimedOut {
        static constexpr std::string_view name = "timedOut";
        friend bool operator==(TimedOut, TimedOut) = default;
    };
    struct RateLimited {
        static constexpr std::string_view name = "rateLimited";
        friend bool operator==(RateLimited, RateLimited) = default;
    };
    struct GuardrailViolation {
        static constexpr std::string_view name = "guardrailViolation";
        friend bool operator==(GuardrailViolation, GuardrailViolation) = default;
    };
    struct ContextWindowExceeded {
        static constexpr std::string_view name = "contextWindowExceeded";
        friend bool operator==(ContextWindowExceeded, ContextWindowExceeded) = default;
    };

    using Value = std::variant<PostCheckRejected, Other, EngineUnavailable, TimedOut, RateLimited, GuardrailViolation,
                               ContextWindowExceeded>;
    // A default-constructed failure holds the first alternative, so it is a rejection with
    // `refusal`, not an empty state.
    Value value;

    static CleanupFailure postCheckRejected(PostCheckRejection r) { return {PostCheckRejected{r}}; }
    static CleanupFailure other(std::string code) { return {Other{std::move(code)}}; }
    static CleanupFailure engineUnavailable() { return {EngineUnavailable{}}; }
    static CleanupFailure timedOut() { return {TimedOut{}}; }
    static CleanupFailure rateLimited() { return {RateLimited{}}; }
    static CleanupFailure guardrailViolation() { return {GuardrailViolation{}}; }
    static CleanupFailure contextWindowExceeded() { return {ContextWindowExceeded{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        // Null when another case is held. The pointer refers into this object and is good only
        // until `value` changes or the object goes away.
        return std::get_if<Case>(&value);
    }

    // The short identifier the coordinator logs: the rejection's raw value,
    // the code of `other` ("other" when it is empty), else the case name.
    std::string logName() const;

    friend bool operator==(const CleanupFailure&, const CleanupFailure&) = default;
};

inline std::string_view caseName(const CleanupFailure& f) { return variantCaseName(f.value); }

inline std::string_view errorDomain(const CleanupFailure&) { return "quillotte.CleanupFailure"; }
// The code is the position in Value: PostCheckRejected gives 0, Other 1, ContextWindowExceeded 6.
// Reordering that list renumbers the codes. The payload plays no part, so two different rejections
// both give 0.
inline long errorCode(const CleanupFailure& f) { return static_cast<long>(f.value.index()); }

} // namespace quillotte
