/*
 * Writes the decoding settings as one line of name=value pairs with the shortest float forms.
 */
#include "DictationSpeech/Whisper/WhisperDecodingSettings.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

// The shortest decimal form, with ".0" kept for whole numbers.
std::string shortest(float value) {
    std::string text = fmt::format("{}", value);
    // "2" becomes "2.0", while "2.4", "1e+20", "nan" and "inf" stay as they are because each
    // contains one of the searched characters.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

// An unset threshold reads "off", so it cannot be mistaken for one set to 0.0.
std::string threshold(const std::optional<float>& value) { return value ? shortest(*value) : "off"; }

} // namespace

std::string WhisperDecodingSettings::summary() const {
    return fmt::format("chunking={} compressionRatio={} logProb={} firstTokenLogProb={} noSpeech={} temperature={} "
                       "temperatureIncrement={} fallbackCount={} windowClipTime={} repairsLostWindows={}",
                       caseName(chunking), threshold(compressionRatioThreshold), threshold(logProbThreshold),
                       threshold(firstTokenLogProbThreshold), threshold(noSpeechThreshold), shortest(temperature),
                       shortest(temperatureIncrementOnFallback), temperatureFallbackCount, shortest(windowClipTime),
                       repairsLostWindows ? "true" : "false");
}

} // namespace quillotte
