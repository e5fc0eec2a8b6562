#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string_view>

namespace quillotte {

// Decides whether a finished transcript carries speech worth inserting. The
// recognisers invent short stock phrases over silence ("thank you", "you"),
// so a short transcript must also have been loud enough and not be judged
// silent by the engine itself. Pure.
struct SilenceGate {
    enum class Decision { insert, nothingWasSaid, stockPhrase };

    // Transcripts of more than this many words always pass.
    static constexpr std::size_t shortTranscriptWords = 4;
    static constexpr float minimumPeak = 0.1f;
    static constexpr double noSpeechThreshold = 0.9;

    static Decision decide(std::string_view transcript, float peak, std::optional<double> noSpeechProbability);
    // Lower-cased, every character other than a letter, digit, underscore or
    // white space removed, words joined by single spaces.
    static bool isStockPhrase(std::string_view transcript);
};

template <>
struct EnumTable<SilenceGate::Decision> {
    static constexpr std::array entries{EnumEntry{SilenceGate::Decision::insert, "insert"},
                                        EnumEntry{SilenceGate::Decision::nothingWasSaid, "nothingWasSaid"},
                                        EnumEntry{SilenceGate::Decision::stockPhrase, "stockPhrase"}};
};

} // namespace quillotte
