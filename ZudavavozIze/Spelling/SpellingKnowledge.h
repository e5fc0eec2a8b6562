#pragma once

#include "DictationCore/Personalization/KnownWordTest.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Pure text functions about spelling: reading a spoken run of letter names
// ("jay oh ee") as the word it spells, and whether a word is correctly
// spelled English.
namespace SpellingKnowledge {

enum class Casing { lower, allCaps, capitalised };

// The spoken names of letters; i, r and u have none (a one-letter word
// stands for itself).
const std::map<std::string, char, std::less<>>& letterNames();
const std::set<std::string, std::less<>>& capitalWords();
const std::set<std::string, std::less<>>& lowercaseWords();

// The utterance lower-cased and split at white space and . , ; : - – —,
// empty pieces dropped. "double" followed by "u" or "you" is merged into
// "doubleu": the hyphen of "double-u" would otherwise split the letter name,
// and a spoken "w" would never be read as a letter.
std::vector<std::string> words(std::string_view utterance);

// The casing of a reference word (its letters only).
Casing casing(const std::optional<std::string>& reference);

// The letters (lower case) with their marks (true: capital, false: lower
// case, by letter index) joined in the reference's casing.
std::string applyCasing(const std::vector<std::string>& letters, const std::map<std::size_t, bool>& marks,
                        const std::optional<std::string>& reference);

// The word a spoken run of at least two letters spells, with "capital" and
// "lowercase" marks for the next letter; none when any word is neither a
// letter nor a mark, when the run ends with a mark, or when fewer than two
// letters came.
std::optional<std::string> lettersFromNames(std::string_view utterance,
                                            const std::optional<std::string>& reference = std::nullopt);

// Trimmed; false when empty or holding anything but letters and
// apostrophes, without asking the checker; otherwise the checker's answer
// (the application passes the Hunspell known-word test).
bool isCorrectlySpelled(std::string_view word, const KnownWordTest& checker);

} // namespace SpellingKnowledge
} // namespace quillotte
