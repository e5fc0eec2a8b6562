#pragma once

#include "DictationCleanup/Passes/RestartSpan.h"
#include "DictationCleanup/Passes/TranscriptAnalysis.h"
#include "DictationCleanup/Text/CleanupWord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// Finds the words a speaker abandoned before a restart marker ("meet me on
// Tuesday no wait Wednesday" abandons "Tuesday"), filler words and runs of
// spoken number words. Works on the words of CleanupText::words, compared in
// their comparison form; each operation is also offered on words whose forms
// are known. Pure; any thread.
struct RestartDetection {
    using Phrase = std::vector<std::string_view>;

    static TranscriptAnalysis analyze(std::string_view text, const std::vector<std::string>& scratchedWords,
                                      std::size_t prePassRemovedWordCount);
    static TranscriptAnalysis analyze(const CleanupLine& words, const std::vector<std::string>& scratchedWords,
                                      std::size_t prePassRemovedWordCount);
    // A marker that opens a clause, ends the words, or stands as a word of
    // the sentence ("a scratch", "what I mean", "i mean it") is no restart.
    // What is abandoned runs from where the correction lines up with the
    // words before its marker: its first word said again ("put the chairs
    // in the hall actually put them ..."), else the closest place within six
    // words where its first, second or third word lines up ("for four no
    // sorry for five" abandons "for four", "two boxes no sorry three boxes"
    // "two boxes"), else, after a strong marker, the one word before it
    // when the correction's first word can stand for it ("at two or rather
    // three"). A correction that lines up with nothing abandons nothing ("the
    // plan is fine i mean we can try it"). A soft marker ("actually") is a
    // restart when those six words and the six after it share a content
    // word. Linear in the words, however many markers they hold.
    static std::vector<RestartSpan> restarts(const std::vector<std::string>& words);
    static std::vector<RestartSpan> restarts(const CleanupLine& words);
    static std::vector<std::size_t> fillerIndices(const std::vector<std::string>& words);
    static std::vector<std::size_t> fillerIndices(const CleanupLine& words);
    static std::size_t spokenNumberSurplus(const std::vector<std::string>& words);
    static std::size_t spokenNumberSurplus(const CleanupLine& words);
    static std::size_t coveredLength(const TranscriptAnalysis& analysis);
    static std::size_t remainingLength(const TranscriptAnalysis& analysis);

    // The length of the longest phrase (of lower-case words) that matches the
    // words from `position`; phrases of equal length in their given order.
    static std::optional<std::size_t> matchPhrase(const std::vector<Phrase>& phrases,
                                                  const std::vector<std::string>& words, std::size_t position);
    static std::optional<std::size_t> matchPhrase(const std::vector<Phrase>& phrases, const CleanupLine& words,
                                                  std::size_t position);
    // Whether a filler phrase ("you know", "sort of", "kind of") found at
    // `position` is part of the sentence instead ("let you know", "do you
    // know the way", "you know what", "a kind of"), so no pass drops it.
    static bool phraseBelongsToSentence(const CleanupLine& words, std::size_t position, std::size_t length);

    static bool isFillerWord(std::string_view word);
    // The 11 hesitation sounds: um, uh, uhm, erm, er, ah, hmm, mm, mhm, uhh, umm.
    static const std::unordered_set<std::string>& fillerSounds();
    static const std::vector<Phrase>& fillerPhrases();
};

} // namespace quillotte
