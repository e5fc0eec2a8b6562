/*
 * Guesses from capitals, neighbouring words and small word lists whether the first word of a range
 * is a name. The text is tokenized from the start of the range to the end of the text, so words
 * beyond the range serve as evidence while those before it do not. The rules run in order and the
 * first match decides; a word with no evidence gets no tag.
 */
#include "Platform/Language/RuleNameTagger.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace quillotte::platform {
namespace {

bool startsWithCapital(std::string_view word) {
    const auto first = firstCharacter(word);
    return first && isLetter(*first) && isUppercase(*first);
}

bool endsSentence(std::string_view separator) {
    return separator.find_first_of(".!?") != std::string_view::npos;
}

// The word is lowercased before the lookup, so entries in the sets must be lower case to match.
bool isIn(const std::unordered_set<std::string>& set, std::string_view word) {
    return set.contains(lowercased(word));
}

// Words that join or introduce: capitalised only because they open the
// text, never a name, whatever follows ("And Mr Jones", "But Anna").
const std::unordered_set<std::string>& functionWords() {
    static const std::unordered_set<std::string> s{"and",     "or",  "nor",   "but",        "so",        "yet",
                                                   "because", "as",  "which", "especially", "including", "except",
                                                   "then",    "the", "a",     "an"};
    return s;
}

const std::unordered_set<std::string>& titles() {
    static const std::unordered_set<std::string> s{"mr", "mrs", "ms", "miss", "dr", "prof", "sir", "dame", "lady", "lord"};
    return s;
}

const std::unordered_set<std::string>& companyWords() {
    static const std::unordered_set<std::string> s{"inc",  "ltd",  "llc",     "corp",  "corporation", "gmbh",
                                                   "plc",  "co",   "company", "group", "labs",        "university",
                                                   "bank", "foundation"};
    return s;
}

const std::unordered_set<std::string>& placeWords() {
    static const std::unordered_set<std::string> s{"street", "road",   "avenue", "lane",  "square",  "city",
                                                   "county", "river",  "lake",   "mount", "mountain", "island",
                                                   "bay",    "valley", "park",   "station"};
    return s;
}

} // namespace

std::optional<NameTag> RuleNameTagger::firstWordTag(std::string_view text, ByteRange range) const {
    if (range.end > text.size() || range.empty()) return std::nullopt;
    const TokenizedText tokens = WordTokenizer::tokenize(text.substr(range.begin));
    // Only words that start inside the range count.
    std::size_t offset = tokens.leading.size();
    // For a range of 10 to 14, two bytes of leading space put the word at 12, inside; four put it
    // at 14, outside.
    if (tokens.words.empty() || range.begin + offset >= range.end) return std::nullopt;
    const std::string& word = tokens.words.front();
    if (!startsWithCapital(word) || isIn(functionWords(), word)) return std::nullopt;

    if (tokens.words.size() > 1) {
        const std::string& next = tokens.words[1];
        const bool nextOpensSentence = endsSentence(tokens.separators[0]);
        if (!nextOpensSentence) {
            // Tried first, so "Dr Bank" is a person although "bank" is also a company word.
            if (isIn(titles(), word) && startsWithCapital(next)) return NameTag::personalName;
            // The company word may be in lower case, as in "Acme labs", while a place word needs
            // its capital: "Abbey Road" matches, "Long road" does not.
            if (isIn(companyWords(), next)) return NameTag::organizationName;
            if (isIn(placeWords(), next) && startsWithCapital(next)) return NameTag::placeName;
            if (startsWithCapital(next) && next != "I" && !next.starts_with("I'") && !next.starts_with("I\u2019"))
                return NameTag::personalName;
        }
    }
    // A capital may merely open a sentence, so the same spelling is sought again later in the
    // text, away from a sentence start. In "Anna left. Then Anna" the second "Anna" settles it; in
    // "Rain fell. Rain stopped" nothing does.
    for (std::size_t i = 1; i < tokens.words.size(); ++i) {
        if (tokens.words[i] != word) continue;
        // separators[i - 1] is the text between words i - 1 and i.
        if (!endsSentence(tokens.separators[i - 1])) return NameTag::personalName;
    }
    return std::nullopt;
}

} // namespace quillotte::platform
