#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Decides whether a finished transcript carries speech worth inserting.
// Whisper models invent short stock phrases over silence and noise ("thank
// you", "you"), so from an engine that gives a no-speech probability such a
// phrase is never inserted on its own. An engine without one (the system
// recognisers) does not invent them: its stock phrase is dropped only from a
// quiet recording, so a clearly spoken "thank you" is kept. Every short
// transcript must also have been loud enough and not be judged silent by the
// engine itself. Pure.
struct SilenceGate {
    enum class Decision { insert, nothingWasSaid, stockPhrase };

    // Transcripts of more than this many words always pass.
    static constexpr std::size_t wordLimit = 4;
    // A recording whose peak stays below this counts as silent.
    static constexpr float peakFloor = 0.1f;
    // A no-speech probability at or above this counts as silence.
    static constexpr double noSpeechCeiling = 0.9;

    static Decision decide(std::string_view transcript, float peak, std::optional<double> noSpeechProbability);
    // Lower-cased, every character other than a letter, digit, underscore or
    // white space removed, words joined by single spaces.
    static bool isStockPhrase(std::string_view transcript);
    // The normalised texts that are never inserted on their own.
    static const std::set<std::string>& stockPhrases();
};

// The pieces of a text between white-space characters (line breaks
// included), empty pieces left out.
std::vector<std::string> splitAtWhitespace(std::string_view text);
// The text with only its letters, marks, digits, underscores, spaces and
// tabs; everything else (punctuation, symbols, line breaks) removed without
// a replacement.
std::string keepingWordCharacters(std::string_view text);

template <>
struct EnumTable<SilenceGate::Decision> {
    static constexpr std::array entries{EnumEntry{SilenceGate::Decision::insert, "insert"},
                                        EnumEntry{SilenceGate::Decision::nothingWasSaid, "nothingWasSaid"},
                                        EnumEntry{SilenceGate::Decision::stockPhrase, "stockPhrase"}};
};

} // namespace quillotte
