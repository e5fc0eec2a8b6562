/*
 * Gives each finer clean-up failure reason a code and a fixed text, and lets the codes serve as
 * keys in hashed containers. The entry table links a code to its name, rawValue reads the name,
 * and the hash is built on that name.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// Why a model clean-up failed where CleanupFailure has no case of its own.
// It travels as CleanupFailure::other(rawValue(code)); the raw value, the
// case name, is the code's only text.
enum class CleanupFailureCode {
    appleIntelligenceNotEnabled,
    modelNotReady,
    deviceNotEligible,
    assetsUnavailable,
    concurrentRequests,
    decodingFailure,
    unsupportedGuide,
    unsupportedLanguageOrLocale,
    // Also the fallback of CleanupFailureMapping for errors that fit no other case.
    unknownGenerationError,
    unsupportedCapability,
    unsupportedTranscriptContent,
    cloudUnavailable,
    cloudNetworkFailure,
    cloudQuotaReached,
    cloudServiceUnavailable,
    emptyTranscript,
    cancelled,
    serverNotRunning,
    modelNotInstalled,
    nonLoopbackHostNotAllowed,
    // The code is a bare value, so the status number itself does not travel with it.
    httpStatus,
    malformedResponse,
};

template <>
struct EnumTable<CleanupFailureCode> {
    using C = CleanupFailureCode;
    // A new code needs a line here as well as in the enum; the array takes its size from the list.
    // Renaming an entry changes the text carried by CleanupFailure::other.
    static constexpr std::array entries{
        EnumEntry{C::appleIntelligenceNotEnabled, "appleIntelligenceNotEnabled"},
        EnumEntry{C::modelNotReady, "modelNotReady"},
        EnumEntry{C::deviceNotEligible, "deviceNotEligible"},
        EnumEntry{C::assetsUnavailable, "assetsUnavailable"},
        EnumEntry{C::concurrentRequests, "concurrentRequests"},
        EnumEntry{C::decodingFailure, "decodingFailure"},
        EnumEntry{C::unsupportedGuide, "unsupportedGuide"},
        EnumEntry{C::unsupportedLanguageOrLocale, "unsupportedLanguageOrLocale"},
        EnumEntry{C::unknownGenerationError, "unknownGenerationError"},
        EnumEntry{C::unsupportedCapability, "unsupportedCapability"},
        EnumEntry{C::unsupportedTranscriptContent, "unsupportedTranscriptContent"},
        EnumEntry{C::cloudUnavailable, "cloudUnavailable"},
        EnumEntry{C::cloudNetworkFailure, "cloudNetworkFailure"},
        EnumEntry{C::cloudQuotaReached, "cloudQuotaReached"},
        EnumEntry{C::cloudServiceUnavailable, "cloudServiceUnavailable"},
        EnumEntry{C::emptyTranscript, "emptyTranscript"},
        EnumEntry{C::cancelled, "cancelled"},
        EnumEntry{C::serverNotRunning, "serverNotRunning"},
        EnumEntry{C::modelNotInstalled, "modelNotInstalled"},
        EnumEntry{C::nonLoopbackHostNotAllowed, "nonLoopbackHostNotAllowed"},
        EnumEntry{C::httpStatus, "httpStatus"},
        EnumEntry{C::malformedResponse, "malformedResponse"},
    };
};
template <>
struct RawValueTable<CleanupFailureCode> : CaseNameRawValues<CleanupFailureCode> {};

} // namespace quillotte

// Written outside the quillotte namespace, as the language requires for a specialisation of a std
// template. It follows the tables because rawValue must find them already specialised.
template <>
struct std::hash<quillotte::CleanupFailureCode> {
    // Equal codes have the same name and so the same hash.
    std::size_t operator()(quillotte::CleanupFailureCode c) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(c));
    }
};
