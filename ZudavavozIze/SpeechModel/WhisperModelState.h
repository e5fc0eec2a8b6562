/*
 * Keeps the state in one variant, so a value is in one of four cases at a time and carries only
 * that case's data. The static factories build a value, and is and getIf inspect it.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The Whisper model on this machine, as the speech settings show it.
struct WhisperModelState {
    struct Downloading {
        static constexpr std::string_view name = "downloading";
        double progress = 0;
        friend bool operator==(Downloading, Downloading) = default;
    };
    struct Ready {
        static constexpr std::string_view name = "ready";
        std::string variant;
        std::int64_t bytes = 0;
        // Written out because a defaulted comparison would use std::string's own equality for the
        // text instead of canonicallyEqual.
        friend bool operator==(const Ready& a, const Ready& b) {
            return canonicallyEqual(a.variant, b.variant) && a.bytes == b.bytes;
        }
    };
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string message;
        friend bool operator==(const Failed& a, const Failed& b) { return canonicallyEqual(a.message, b.message); }
    };
    struct NotDownloaded {
        static constexpr std::string_view name = "notDownloaded";
        friend bool operator==(NotDownloaded, NotDownloaded) = default;
    };
    // The initializer is needed: a variant left to itself starts in its first alternative, here
    // Downloading with progress 0.
    std::variant<Downloading, Ready, Failed, NotDownloaded> value = NotDownloaded{};

    static WhisperModelState downloading(double progress) { return {Downloading{progress}}; }
    static WhisperModelState ready(std::string variant, std::int64_t bytes) { return {Ready{std::move(variant), bytes}}; }
    static WhisperModelState failed(std::string message) { return {Failed{std::move(message)}}; }
    static WhisperModelState notDownloaded() { return {NotDownloaded{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    // Null when another case is held. The pointer leads into this object, so it must not be kept
    // once value is assigned again or the state is destroyed.
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // Variants compare their case first, so Ready and Failed differ whatever they hold.
    friend bool operator==(const WhisperModelState&, const WhisperModelState&) = default;
};

inline std::string_view caseName(const WhisperModelState& s) { return variantCaseName(s.value); }

} // namespace quillotte
