#pragma once

#include "DictationCore/Cleanup/AppCategory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::testing {

// Realistic dictations for checking that a clean-up keeps the speaker's
// words: e-mails, chat and notes as a recogniser writes them (mostly lower
// case without punctuation, some with both), with fillers, stutters, restart
// markers and phrases said again far apart. Every word is tagged with
// whether a clean-up rule may drop it: a filler, a stutter's second copy, a
// restart's marker or the words its correction repairs. Everything else is
// the speaker's own and must come out.
struct CorpusWord {
    std::string text;
    bool mayGo = false;
};

struct CorpusDictation {
    AppCategory kind = AppCategory::email;
    std::vector<CorpusWord> words;
    // Where lines break: after the word at each of these positions.
    std::vector<std::size_t> lineBreaksAfter;
    std::size_t restartCount = 0;

    std::string text() const;
    std::size_t wordCount() const { return words.size(); }
};

struct DictationCorpus {
    // One dictation of about `wordCount` words (never fewer). The same seed
    // gives the same dictation. `restartEvery` is the mean number of words
    // between restarts. One dictation in three, when `mayBePunctuated`,
    // comes with capitals and punctuation.
    static CorpusDictation generate(std::uint64_t seed, std::size_t wordCount, std::size_t restartEvery = 40,
                                    bool mayBePunctuated = true);
    // `count` dictations of 200 to 20,000 words, spread evenly on a log scale.
    static std::vector<CorpusDictation> corpus(std::uint64_t seed, std::size_t count);

    // Builds a dictation from text where each word a rule may drop is
    // written with a leading "~" ("~um so the ~the report").
    static CorpusDictation marked(std::string_view text, AppCategory kind);

    // Nothing when `cleaned` holds every word of the dictation that no rule
    // may drop, in order (compared without case and end punctuation); else
    // which word went missing and the words around it.
    static std::optional<std::string> lostWords(const CorpusDictation& dictation, std::string_view cleaned);

private:
    static std::string whereLost(const CorpusDictation& dictation, const std::vector<std::string>& cleanedKeys);
};

} // namespace quillotte::testing
