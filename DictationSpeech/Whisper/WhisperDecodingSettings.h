#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string>

namespace quillotte {

// The chunking of a whole-recording decode: none, or by voice activity.
enum class WhisperChunking { none, vad };

// The decoding settings of a Whisper engine. No user setting changes them:
// dictation keeps dictationDefault, edit by voice sets instructionDefault.
struct WhisperDecodingSettings {
    WhisperChunking chunking = WhisperChunking::none;
    std::optional<float> compressionRatioThreshold = 2.4f;
    std::optional<float> logProbThreshold = -1.0f;
    std::optional<float> firstTokenLogProbThreshold = -1.5f;
    std::optional<float> noSpeechThreshold = 0.6f;
    float temperature = 0.0f;
    float temperatureIncrementOnFallback = 0.2f;
    int temperatureFallbackCount = 5;
    float windowClipTime = 1.0f;
    // Whether a finished transcription re-decodes long stretches that came back without text.
    bool repairsLostWindows = true;

    static const WhisperDecodingSettings standard;
    static const WhisperDecodingSettings dictationDefault;
    // No temperature fallbacks.
    static const WhisperDecodingSettings instructionDefault;

    // "chunking=none compressionRatio=2.4 logProb=-1.0 ... repairsLostWindows=true"
    std::string summary() const;

    // A threshold that is not a number equals nothing.
    friend bool operator==(const WhisperDecodingSettings&, const WhisperDecodingSettings&) = default;
};

inline const WhisperDecodingSettings WhisperDecodingSettings::standard{};
inline const WhisperDecodingSettings WhisperDecodingSettings::dictationDefault{};
inline const WhisperDecodingSettings WhisperDecodingSettings::instructionDefault{
    WhisperChunking::none, 2.4f, -1.0f, -1.5f, 0.6f, 0.0f, 0.2f, 0, 1.0f, true};

} // namespace quillotte

template <>
struct quillotte::EnumTable<quillotte::WhisperChunking> {
    static constexpr std::array entries{EnumEntry{WhisperChunking::none, "none"}, EnumEntry{WhisperChunking::vad, "vad"}};
};
template <>
struct quillotte::RawValueTable<quillotte::WhisperChunking> : CaseNameRawValues<quillotte::WhisperChunking> {};
