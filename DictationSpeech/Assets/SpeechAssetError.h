/*
 * Represents a speech asset error as one value holding exactly one of four cases, two of which
 * carry data. Callers build it with the static functions and compare it whole; caseName passes the
 * held variant to variantCaseName to get the case's name.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

struct SpeechAssetError {
    struct ReservationLimitReached {
        static constexpr std::string_view name = "reservationLimitReached";
        std::int64_t limit = 0;
        friend bool operator==(const ReservationLimitReached&, const ReservationLimitReached&) = default;
    };
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string code;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct LocaleNotSupported {
        static constexpr std::string_view name = "localeNotSupported";
        friend bool operator==(LocaleNotSupported, LocaleNotSupported) = default;
    };
    // Kept for callers that match on it; an installation with nothing to
    // install completes normally instead.
    struct NoInstallationOffered {
        static constexpr std::string_view name = "noInstallationOffered";
        friend bool operator==(NoInstallationOffered, NoInstallationOffered) = default;
    };
    using Value = std::variant<ReservationLimitReached, Failed, LocaleNotSupported, NoInstallationOffered>;

    // Never empty by default: a default-constructed error holds the first alternative of Value,
    // ReservationLimitReached with limit 0, so reordering the list changes that default.
    Value value;

    static SpeechAssetError reservationLimitReached(std::int64_t limit) { return {ReservationLimitReached{limit}}; }
    static SpeechAssetError failed(std::string code) { return {Failed{std::move(code)}}; }
    static SpeechAssetError localeNotSupported() { return {LocaleNotSupported{}}; }
    static SpeechAssetError noInstallationOffered() { return {NoInstallationOffered{}}; }

    // Compares which case is held, then that case's fields: failed("a") differs from failed("b"),
    // while two localeNotSupported() values are equal. This depends on every alternative having
    // its own operator==.
    friend bool operator==(const SpeechAssetError&, const SpeechAssetError&) = default;
};

inline std::string_view caseName(const SpeechAssetError& e) { return variantCaseName(e.value); }

} // namespace quillotte
