#pragma once

#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Teach/TeachTake.h"
#include "DictationCore/Teach/VoiceSentence.h"
#include "DictationCore/Text/Words/WordDiff.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// A reference word the engine missed at least once.
struct MissedWord {
    // As written in the first take that missed it.
    std::string word;
    std::int64_t missed = 0;
    // How often it was read (landed or missed).
    std::int64_t said = 0;
    // The first heard word found in its place.
    std::optional<std::string> heard;

    // The word lower-cased: words that differ only in case are one entry.
    std::string id() const;

    friend bool operator==(const MissedWord& a, const MissedWord& b) {
        return canonicallyEqual(a.word, b.word) && a.missed == b.missed && a.said == b.said &&
               canonicallyEqualOptional(a.heard, b.heard);
    }
};

// A heard word that stood where a reference word was meant.
struct MishearingPair {
    std::string heard;
    std::string meant;
    std::int64_t times = 0;

    // heard lower-cased, "→", meant lower-cased; also the pair's identity.
    std::string key() const;
    std::string id() const { return key(); }

    friend bool operator==(const MishearingPair& a, const MishearingPair& b) {
        return canonicallyEqual(a.heard, b.heard) && canonicallyEqual(a.meant, b.meant) && a.times == b.times;
    }
};

// A speech sound missed more than its share of the words.
struct SoundLead {
    std::string sound;
    // Its share of the misses over its share of the words; above 1.
    double ratio = 0;
    // A lower-cased missed word from a sentence that carries the sound, or "".
    std::string example;

    friend bool operator==(const SoundLead& a, const SoundLead& b) {
        return canonicallyEqual(a.sound, b.sound) && a.ratio == b.ratio && canonicallyEqual(a.example, b.example);
    }
};

// What a set of takes shows about the engine and this voice: each kept
// transcript compared word by word with its reference (the transcript as the
// old text, so an added piece is a word the engine missed). Pure values,
// built afresh whenever a page needs them.
struct SoundMap {
    std::int64_t wordsLanded = 0;
    std::int64_t wordsSaid = 0;
    // Most missed first, then by word.
    std::vector<MissedWord> missedWords;
    // Most seen first, then by the meant word.
    std::vector<MishearingPair> pairs;
    // Highest ratio first, then by sound.
    std::vector<SoundLead> sounds;
    std::int64_t skipped = 0;
    std::int64_t unread = 0;

    std::int64_t wordsMissed() const { return wordsSaid - wordsLanded; }
    bool isAllLanded() const { return wordsSaid == wordsLanded; }
    bool hasWordsSaid() const { return wordsSaid > 0; }

    // The takes are counted in list order. Prompts and skipped takes count no
    // words; a take whose sentence is unknown counts like any other.
    static SoundMap build(const std::vector<TeachTake>& takes, const SentencesByID& sentences,
                          std::int64_t missThreshold);
    // The heard word standing in for the added piece at k: a lone removed
    // piece just before it, else a lone removed piece just after it.
    static std::optional<std::string> heardWord(const std::vector<WordDiffPiece>& pieces, std::size_t k);
    static std::vector<SoundLead> soundLeads(const std::vector<MissedWord>& missedWords,
                                             const std::vector<TeachTake>& takes, const SentencesByID& sentences,
                                             std::int64_t missThreshold);

    friend bool operator==(const SoundMap&, const SoundMap&) = default;
};

} // namespace quillotte
