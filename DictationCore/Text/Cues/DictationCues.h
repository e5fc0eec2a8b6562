#pragma once

#include "DictationCore/Text/Cues/DictationCueName.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

struct DictationCueResult {
    // The input text itself when no cue was carried out.
    std::string text;
    // One per cue carried out, in text order.
    std::vector<DictationCueName> appliedCues;
    // Words to add to the personal dictionary, in text order.
    std::vector<std::string> dictionaryWords;
    // A bulleted or numbered list is still open at the end of the text.
    bool listIsOpen = false;
    // How often "emoji" followed what looked like a name the vocabulary lacks.
    std::size_t unknownEmojiNameCount = 0;

    friend bool operator==(const DictationCueResult& a, const DictationCueResult& b);
};

// The text pass that finds spoken formatting cues in a transcript (bullets,
// numbered lists, next item, end of list, emoji by name, "add ... to my
// dictionary"), carries them out and reports what it did. Pure: the list state
// lives for one call only; the tables are built once and safe on any thread.
struct DictationCues {
    // U+2022 BULLET and a space.
    static constexpr std::string_view bullet = "\u2022 ";

    // One word of the scanned transcript.
    struct Token {
        // The word exactly as it stood between spaces.
        std::string raw;
        // `raw` without its leading opening and trailing closing characters.
        std::string core;
        // `core` lower-cased; cues are recognised on keys.
        std::string key;
        // The closing characters cut off the end of `raw`, in order.
        std::string trailing;
        // Stands for a line break; the strings are then empty.
        bool isBreak = false;
    };

    static DictationCueResult apply(std::string_view text);

    // The display phrases of a cue for the commands page (recognition uses its
    // own phrase table).
    static const std::vector<std::string>& spokenPhrases(DictationCueName cue);

    // Splits at line feeds (a break token before every line but the first),
    // then at U+0020 spaces; other white space stays inside words.
    static std::vector<Token> tokenize(std::string_view text);
};

} // namespace quillotte
