#pragma once

#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One sentence of the voice-training course: its text, the speech sounds it
// carries (names from VoiceSounds), and whether it is a free-speech prompt
// that the reader answers in their own words. Takes refer to it by `id`.
struct VoiceSentence {
    std::string id;
    std::string text;
    std::vector<std::string> sounds;
    std::optional<std::vector<std::string>> unknownWords;
    std::optional<std::string> kind;
    // Never read from the sets file; only the level plan makes prompts.
    bool isPrompt = false;

    friend bool operator==(const VoiceSentence& a, const VoiceSentence& b) {
        return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.text, b.text) &&
               canonicallyEqualList(a.sounds, b.sounds) && a.unknownWords.has_value() == b.unknownWords.has_value() &&
               (!a.unknownWords || canonicallyEqualList(*a.unknownWords, *b.unknownWords)) &&
               canonicallyEqualOptional(a.kind, b.kind) && a.isPrompt == b.isPrompt;
    }
};

// Sentences by their id, as the course looks up the sentence of a take.
using SentencesByID = std::map<std::string, VoiceSentence, CanonicalLess>;

// One level of the deep set: its number in the whole set (1 to 60), its
// chapter (1 to 12) and its sentences, normally five.
struct VoiceLevel {
    std::int64_t number = 0;
    std::int64_t chapter = 0;
    std::vector<VoiceSentence> sentences;

    friend bool operator==(const VoiceLevel&, const VoiceLevel&) = default;
};

} // namespace quillotte
