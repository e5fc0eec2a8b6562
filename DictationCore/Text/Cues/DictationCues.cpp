/*
 * Turns spoken formatting commands inside dictated text into list lines, emoji and dictionary
 * words. The text is split into tokens, and a one-use Applying object walks them from left to
 * right, trying the dictionary command first, then the list cues, then emoji, and otherwise
 * keeping the word. Output gathers in lines_ while list_ remembers which list is open, and both
 * decide what later tokens mean. The word sets veto a match when a neighbouring word shows that
 * the phrase is ordinary speech. If no cue was applied, the input comes back unchanged.
 */
#include "DictationCore/Text/Cues/DictationCues.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Cues/EmojiVocabulary.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace quillotte {
namespace {

using Token = DictationCues::Token;
using WordSet = std::unordered_set<std::string_view>;

// A token that ends in one of these closes its sentence: phrases cannot run across it, and the
// word vetoes do not reach over it.
const WordSet& sentencePunctuation() {
    static const WordSet set{".", ",", ";", ":", "!", "?", "\u2026"};
    return set;
}

// The sentence punctuation plus closing quotes and brackets. tokenize strips these from the end of
// a word, so a mark added to sentencePunctuation has to be added here too, or it would stay in the
// core and never reach `trailing`.
const WordSet& closingCharacters() {
    static const WordSet set{".", ",", ";", ":", "!", "?", "\u2026", "\"", ")", "]", "}", "\u201D"};
    return set;
}

const WordSet& openingCharacters() {
    static const WordSet set{"\"", "(", "[", "{", "\u201C"};
    return set;
}

// Right before a list phrase these make it something talked about: "the bullet point" stays text.
const WordSet& phraseBeforeWords() {
    static const WordSet set{"a",     "an",   "the",   "this",    "that",  "these", "those", "each",  "every",
                             "one",   "another", "first", "second", "third", "last", "next",  "main",  "key",
                             "big",   "whole", "same",  "my",      "your",  "his",   "her",   "their", "its",
                             "our",   "no",   "per",   "with",    "without", "add", "adds",  "added", "use",
                             "uses",  "using", "make", "makes",   "made",  "write", "writes", "wrote", "read",
                             "reads", "about", "of",   "in",      "on",    "as",    "into"};
    return set;
}

// Right after a list phrase these have the same effect: "bullet point is" stays text.
const WordSet& listAfterWords() {
    static const WordSet set{"of",     "was",   "were",   "is",    "are",    "that",  "which", "said",
                             "says",   "here",  "there",  "style", "styles", "format", "formats", "above",
                             "below",  "instead", "rather", "point", "points", "list",  "lists", "item",
                             "items",  "means", "meant",  "looks", "reads"};
    return set;
}

const WordSet& endListAfterWords() {
    static const WordSet set{"of",     "was",   "were",  "is",     "are",  "and", "or",
                             "item",   "items", "above", "below",  "format", "formats", "style",
                             "styles", "to",    "in",    "for",    "about", "from"};
    return set;
}

// Before "number" these make it a label: "page number two" stays text even while a numbered list
// is open.
const WordSet& numberBeforeWords() {
    static const WordSet set{"the",    "a",       "an",      "this",   "that",  "my",     "your",
                             "his",    "her",     "their",   "phone",  "room",  "house",  "model",
                             "version", "part",   "chapter", "page",   "line",  "item",   "step",
                             "option", "door",    "flat",    "bus",    "route", "size",   "floor",
                             "level",  "seat",    "gate",    "problem", "issue", "reason", "rule",
                             "question", "answer", "of",     "in",     "on",    "at",     "to"};
    return set;
}

// Before "number one" these make it a rank or a name, never a list: the
// determiners and possessives the number-before words leave out ("our number
// one seller") and prepositions ("look out for number one"). Without them the
// user's sentence would be torn into a numbered list.
const WordSet& numberNamingWords() {
    static const WordSet set{"our",  "its",  "whose", "these", "those", "which", "what",  "every", "each",
                             "any",  "no",   "some",  "for",   "by",    "with",  "from",  "as",    "into",
                             "like", "than", "about", "onto",  "over",  "under", "after", "before"};
    return set;
}

// Forms of "be" and the copulas, auxiliaries and the adverbs that go with
// them: after one, "number one" is what the sentence says of its subject
// ("he is number one", "customer service is always number one").
const WordSet& predicateWords() {
    static const WordSet set{
        "am",       "is",     "are",     "was",      "were", "be",    "been",   "being", "become", "becomes", "became",
        "becoming", "remain", "remains", "remained", "stay", "stays", "stayed", "will",  "would",  "can",     "could",
        "shall",    "should", "may",     "might",    "must", "do",    "does",   "did",   "has",    "have",    "had",
        "not",      "never",  "always",  "still",    "also", "just",  "only",   "ever",  "already"};
    return set;
}

// A contraction of a verb or "not", or a possessive: "he's", "we're", "i'm",
// "i'd", "they've", "we'll", "isn't", "the company's", "the players'".
bool isContractionOrPossessive(std::string_view key) {
    // The last apostrophe decides, in either its straight or its curly form. An empty rest is a
    // plural possessive ("players'"), and "t" counts only after "n": "isn't" splits into "isn" and
    // "t" and passes. An apostrophe at the very start is skipped, since no word stands before it.
    for (std::string_view apostrophe : {"'", "\u2019"}) {
        const std::size_t at = key.rfind(apostrophe);
        if (at == std::string_view::npos || at == 0) continue;
        const std::string_view rest = key.substr(at + apostrophe.size());
        if (rest.empty() || rest == "s" || rest == "re" || rest == "m" || rest == "d" || rest == "ve" || rest == "ll" ||
            (rest == "t" && key.substr(0, at).ends_with("n")))
            return true;
    }
    return false;
}

bool isPredicateWord(std::string_view key) { return predicateWords().contains(key) || isContractionOrPossessive(key); }

// After the number these show that it is part of something else, as in "number one hundred" or
// "number two pencil".
const WordSet& numberAfterWords() {
    static const WordSet set{"of",   "is",     "was",     "are",     "were",  "in",     "on",    "for",
                             "and",  "or",     "to",      "from",    "the",   "a",      "an",    "hundred",
                             "thousand", "million", "percent", "point", "pencil", "please", "that", "which",
                             "here", "there",  "means",   "said",    "says"};
    return set;
}

// Before an emoji's name, or before the word "emoji" itself, these mean that the speaker is
// talking about an emoji, as in "the fire emoji", and not asking for one.
const WordSet& emojiDeterminers() {
    static const WordSet set{"the", "a",     "an",    "this",  "that", "these",   "those", "which", "no",
                             "any", "every", "each",  "some",  "one",  "another", "my",    "your"};
    return set;
}

const WordSet& emojiAfterWords() {
    static const WordSet set{"is",      "was",      "are",  "were",  "means",   "meant",  "looks",
                             "looked",  "for",      "of",   "in",    "on",      "that",   "which",
                             "and",     "or",       "to",   "from",  "instead", "here",   "there",
                             "picker",  "keyboard", "set",  "sets",  "font",    "fonts",  "name",
                             "names",   "support",  "version", "versions", "list", "lists", "table"};
    return set;
}

// With one of these before it, "add" is not a command: "don't add this to my dictionary" stays
// text.
const WordSet& addBlockingWords() {
    static const WordSet set{"to",      "not",    "never", "cannot", "can't", "cant",
                             "don't",   "dont",   "doesn't", "doesnt", "won't", "wont"};
    return set;
}

// Words and digits lead to the same value, so "number three" and "number 3" both give 3. Numbers
// above 20 are not found, and "number 21" stays text. The keys view string literals, so they stay
// valid for the whole run.
const std::unordered_map<std::string_view, int>& numberWords() {
    static const std::unordered_map<std::string_view, int> table = [] {
        static constexpr std::string_view english[] = {
            "one",     "two",     "three",     "four",     "five",    "six",     "seven",
            "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "fourteen",
            "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
        static constexpr std::string_view digits[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",
                                                      "8",  "9",  "10", "11", "12", "13", "14",
                                                      "15", "16", "17", "18", "19", "20"};
        std::unordered_map<std::string_view, int> out;
        for (int n = 1; n <= 20; ++n) {
            out.emplace(english[n - 1], n);
            out.emplace(digits[n - 1], n);
        }
        return out;
    }();
    return table;
}

// `words` are compared with token keys, so they have to be lowercase. Both set pointers are
// dereferenced without a check and must not be null.
struct Phrase {
    std::vector<std::string_view> words;
    DictationCueName cue;
    const WordSet* before;
    const WordSet* after;
};

const std::vector<Phrase>& phraseTable() {
    static const std::vector<Phrase> table = [] {
        const WordSet* b = &phraseBeforeWords();
        const WordSet* list = &listAfterWords();
        const WordSet* end = &endListAfterWords();
        using Cue = DictationCueName;
        // The first phrase that matches wins.
        return std::vector<Phrase>{
            {{"end", "of", "the", "list"}, Cue::endList, b, end},
            {{"end", "of", "list"}, Cue::endList, b, end},
            {{"numbered", "list"}, Cue::numberedList, b, list},
            {{"bulleted", "list"}, Cue::bullet, b, list},
            {{"bullet", "list"}, Cue::bullet, b, list},
            {{"bullet", "point"}, Cue::bullet, b, list},
            {{"new", "bullet"}, Cue::bullet, b, list},
            {{"next", "bullet"}, Cue::nextItem, b, list},
            {{"next", "item"}, Cue::nextItem, b, list},
            {{"new", "item"}, Cue::nextItem, b, list},
            {{"end", "list"}, Cue::endList, b, end},
        };
    }();
    return table;
}

// Looks through all of the trailing characters, so a full stop inside a closing quote still
// counts: done." has the trailing part ." and ends its sentence. A point within a word, as in
// "3.5", belongs to the core and does not count.
bool hasSentencePunctuation(const Token& token) {
    const std::string& trailing = token.trailing;
    for (const ByteRange& c : characterRanges(trailing))
        if (sentencePunctuation().contains(c.of(trailing))) return true;
    return false;
}

bool isSingleLetter(std::string_view core) { return characterCount(core) == 1 && isLetter(core); }

// `nextNumber` has a meaning only while `kind` is numbered; it is the number that an item gets
// when the speaker names none.
struct ListState {
    enum class Kind { none, bulleted, numbered };
    Kind kind = Kind::none;
    int nextNumber = 1;
};

// One output line. `words`, `keys` and `closed` run in parallel, so whatever adds or removes a
// word has to change all three alike. `words` is what gets written, `keys` is what emoji names are
// looked up by, and `closed` marks words that a name may not reach across.
struct Line {
    std::string prefix;
    std::vector<std::string> words;
    std::vector<std::string> keys;
    std::vector<bool> closed;
};

// `end` is the index of the first token after the cue, where the walk resumes. `number` is set
// just for cues spoken as "number" and a numeral.
struct CueMatch {
    DictationCueName cue;
    std::size_t end;
    std::optional<int> number;
};

// Built for a single call of run, which moves the result out. The constructor adds a first line,
// so lines_ is never empty and lines_.back() is valid throughout.
class Applying {
public:
    explicit Applying(std::vector<Token> tokens) : tokens_(std::move(tokens)) { lines_.emplace_back(); }

    DictationCueResult run(std::string_view input) {
        std::size_t i = 0;
        while (i < tokens_.size()) {
            const Token& token = tokens_[i];
            // A line break leaves an open list open, so "next item" still works on the following
            // line.
            if (token.isBreak) {
                startLine("");
                ++i;
                continue;
            }
            // The whole span up to and including "dictionary" is skipped, so nothing of the
            // command is written and cue words inside the new entry start no list.
            if (auto added = matchAddToDictionary(i)) {
                result_.appliedCues.push_back(DictationCueName::addToDictionary);
                result_.dictionaryWords.push_back(std::move(added->first));
                i = added->second;
                continue;
            }
            if (auto cue = matchCue(i)) {
                carryOut(*cue);
                result_.appliedCues.push_back(cue->cue);
                i = cue->end;
                continue;
            }
            // By now the words of the name are already on the last line; matchEmoji takes them off
            // again and the emoji goes in their place. Punctuation spoken after "emoji" moves onto
            // the character, so "thumbs up emoji!" keeps its "!". The empty key keeps a second
            // "emoji" right after it from being counted as an unknown name.
            if (token.key == "emoji") {
                const EmojiOutcome outcome = matchEmoji(i);
                if (const auto* found = std::get_if<FoundEmoji>(&outcome)) {
                    Line& line = lines_.back();
                    line.words.push_back(found->emoji + token.trailing);
                    line.keys.emplace_back();
                    line.closed.push_back(!token.trailing.empty());
                    result_.appliedCues.push_back(DictationCueName::emoji);
                    ++i;
                    continue;
                }
                // The name is counted, and the word "emoji" is then kept as text by the lines
                // below.
                if (std::holds_alternative<UnknownName>(outcome)) ++result_.unknownEmojiNameCount;
            }
            Line& line = lines_.back();
            line.words.push_back(token.raw);
            line.keys.push_back(token.key);
            line.closed.push_back(hasSentencePunctuation(token));
            ++i;
        }

        // Rendering would join words with single spaces and merge blank lines, so text without a
        // cue is returned byte for byte instead.
        if (result_.appliedCues.empty()) {
            result_.text = std::string(input);
            result_.listIsOpen = false;
            return std::move(result_);
        }
        result_.text = render();
        result_.listIsOpen = list_.kind != ListState::Kind::none;
        return std::move(result_);
    }

private:
    struct FoundEmoji {
        std::string emoji;
    };
    struct UnknownName {};
    struct NotACue {};
    using EmojiOutcome = std::variant<NotACue, UnknownName, FoundEmoji>;

    const std::string& keyAt(std::size_t i) const { return tokens_[i].key; }

    // The token before i is a word without sentence punctuation whose key is in the set.
    bool blockedBefore(std::size_t i, const WordSet& set) const {
        if (i == 0) return false;
        const Token& previous = tokens_[i - 1];
        return !previous.isBreak && !hasSentencePunctuation(previous) && set.contains(previous.key);
    }

    // A last line that is still empty is reused, so a cue at the start of the text or right after
    // a line break leaves no blank line above its item. A line with just a prefix counts as used:
    // "bullet point" said twice gives two bulleted lines.
    void startLine(std::string prefix) {
        Line& last = lines_.back();
        if (last.prefix.empty() && last.words.empty()) {
            last.prefix = std::move(prefix);
        } else {
            lines_.push_back(Line{std::move(prefix), {}, {}, {}});
        }
    }

    // Ends in a space because render puts the first word directly after the prefix.
    static std::string numberPrefix(int n) { return std::to_string(n) + ". "; }

    // The one place where list_ changes. Each match has to be carried out before the next token is
    // looked at, since "next item" and "number two" are judged by the list that is open then.
    void carryOut(const CueMatch& match) {
        using Kind = ListState::Kind;
        switch (match.cue) {
        case DictationCueName::bullet:
            startLine(std::string(DictationCues::bullet));
            list_ = {Kind::bulleted, 1};
            break;
        case DictationCueName::numberedList: {
            const int n = match.number.value_or(1);
            startLine(numberPrefix(n));
            list_ = {Kind::numbered, n + 1};
            break;
        }
        case DictationCueName::nextItem:
            if (list_.kind == Kind::bulleted) {
                startLine(std::string(DictationCues::bullet));
            } else if (list_.kind == Kind::numbered) {
                // A spoken number wins over the count and resets it: with 3 due, "number five"
                // writes "5. " and the next unnamed item becomes 6.
                const int n = match.number.value_or(list_.nextNumber);
                startLine(numberPrefix(n));
                list_.nextNumber = n + 1;
            }
            break;
        case DictationCueName::endList:
            startLine("");
            list_ = {Kind::none, 1};
            break;
        // matchCue returns neither of these; run handles them itself.
        case DictationCueName::emoji:
        case DictationCueName::addToDictionary: break;
        }
    }

    // The list state is a parameter of the overload so that listGoesOn can ask what would match in
    // a list that is not open yet, without touching list_.
    std::optional<CueMatch> matchCue(std::size_t i) const { return matchCue(i, list_); }

    std::optional<CueMatch> matchCue(std::size_t i, const ListState& list) const {
        const std::size_t count = tokens_.size();
        // A phrase that fails any test below passes the turn to the next phrase, and at last to
        // the spoken numbers.
        for (const Phrase& phrase : phraseTable()) {
            const std::size_t m = phrase.words.size();
            if (i + m > count) continue;
            bool matches = true;
            for (std::size_t k = 0; k < m && matches; ++k) {
                const Token& token = tokens_[i + k];
                // Punctuation may follow the last word of the phrase but not split it: "bullet
                // point:" is a cue, and its colon is dropped with it, while "bullet. Point" is
                // not.
                matches = !token.isBreak && token.key == phrase.words[k] &&
                          (k + 1 == m || !hasSentencePunctuation(token));
            }
            if (!matches) continue;
            if (blockedBefore(i, *phrase.before)) continue;
            // The following word can veto only when it continues the same sentence: "bullet point
            // here" stays text, "bullet point. Here" starts a bullet.
            if (i + m < count) {
                const Token& following = tokens_[i + m];
                if (!following.isBreak && !hasSentencePunctuation(tokens_[i + m - 1]) &&
                    phrase.after->contains(following.key))
                    continue;
            }
            // Without an open list there is nothing to continue or end, so "next item" and "end
            // list" stay ordinary words.
            const bool needsList = phrase.cue == DictationCueName::nextItem || phrase.cue == DictationCueName::endList;
            if (needsList && list.kind == ListState::Kind::none) continue;
            return CueMatch{phrase.cue, i + m, std::nullopt};
        }
        return matchSpokenNumber(i, list);
    }

    // The word before i when it stands in the same sentence: a word without
    // sentence punctuation on the same line.
    const Token* wordBeforeInSentence(std::size_t i) const {
        if (i == 0) return nullptr;
        const Token& previous = tokens_[i - 1];
        if (previous.isBreak || hasSentencePunctuation(previous)) return nullptr;
        return &previous;
    }

    std::optional<CueMatch> matchSpokenNumber(std::size_t i, const ListState& list) const {
        const std::size_t count = tokens_.size();
        if (keyAt(i) != "number" || i + 1 >= count) return std::nullopt;
        const auto number = numberWords().find(keyAt(i + 1));
        if (number == numberWords().end()) return std::nullopt;
        if (blockedBefore(i, numberBeforeWords()) || blockedBefore(i, numberNamingWords())) return std::nullopt;
        if (i + 2 < count && !hasSentencePunctuation(tokens_[i + 1]) && !tokens_[i + 2].isBreak &&
            numberAfterWords().contains(keyAt(i + 2)))
            return std::nullopt;
        const int n = number->second;
        const Token* before = wordBeforeInSentence(i);
        switch (list.kind) {
        case ListState::Kind::numbered:
            // "he is number three" inside a list says a rank; only the next
            // number in turn carries the list on after such a word, so the
            // sentence is not broken into a new item.
            if (before && isPredicateWord(before->key) && n != list.nextNumber) return std::nullopt;
            return CueMatch{DictationCueName::nextItem, i + 2, n};
        case ListState::Kind::bulleted: return std::nullopt;
        case ListState::Kind::none:
            // Only "number one" can open a list; "number two" with no list open stays text.
            if (n != 1) return std::nullopt;
            // Inside a sentence "number one" is most often a rank ("she was
            // ranked number one last year"); there it opens a list only when
            // the list goes on, so a rank is never turned into "1. ".
            if (before && !listGoesOn(i, *before)) return std::nullopt;
            return CueMatch{DictationCueName::numberedList, i + 2, 1};
        }
        return std::nullopt;
    }

    // Whether the first list cue after "number one" at i carries on the list
    // it would open: "next item", "end list", or "number two" said where a
    // new item can start. A "number two" after the same kind of word as
    // "number one" is a second rank of the same sentence ("he finished
    // number one she finished number two", "they're number one we're number
    // two").
    bool listGoesOn(std::size_t i, const Token& before) const {
        // The state as it would be once "1. " had been written. With a numbered list given,
        // matchSpokenNumber never calls back into this method, so the look-ahead goes one level
        // deep.
        const ListState opened{ListState::Kind::numbered, 2};
        for (std::size_t j = i + 2; j < tokens_.size(); ++j) {
            if (tokens_[j].isBreak) continue;
            const std::optional<CueMatch> next = matchCue(j, opened);
            // The first cue found settles the answer, and a bullet, a new numbered list or a
            // number other than two speaks against the list. In "we need number one milk number
            // two eggs" the words before are "need" and "milk"; they differ and are not both
            // predicates, so the result is "we need", "1. milk" and "2. eggs" on three lines.
            if (!next) continue;
            if (next->cue == DictationCueName::endList) return true;
            if (next->cue != DictationCueName::nextItem) return false;
            if (!next->number) return true;
            if (*next->number != opened.nextNumber) return false;
            const Token* again = wordBeforeInSentence(j);
            return !again ||
                   (again->key != before.key && !(isPredicateWord(again->key) && isPredicateWord(before.key)));
        }
        return false;
    }

    // The word and the index after the command.
    std::optional<std::pair<std::string, std::size_t>> matchAddToDictionary(std::size_t i) const {
        const std::size_t count = tokens_.size();
        // "add" with punctuation after it does not start the command.
        if (keyAt(i) != "add" || hasSentencePunctuation(tokens_[i])) return std::nullopt;
        if (blockedBefore(i, addBlockingWords())) return std::nullopt;

        std::vector<std::string> collected;
        bool allSingleLetters = true;
        for (std::size_t j = i + 1; j < count; ++j) {
            const Token& token = tokens_[j];
            if (token.isBreak) return std::nullopt;
            // Tested before the token is collected, so a "to" inside the entry is kept: "add up to
            // date to my dictionary" collects "up", "to" and "date". Both keys after "to" have to
            // exist, hence the bound.
            if (token.key == "to" && j + 2 < count && (keyAt(j + 1) == "my" || keyAt(j + 1) == "the") &&
                keyAt(j + 2) == "dictionary") {
                auto word = dictionaryWord(collected);
                if (!word) return std::nullopt;
                return std::pair{std::move(*word), j + 3};
            }
            if (hasSentencePunctuation(token)) return std::nullopt;
            collected.push_back(token.core);
            allSingleLetters = allSingleLetters && isSingleLetter(token.core);
            // Up to 16 single letters are accepted, for spelling out, but just 6 pieces once any
            // of them is longer. The limit keeps a plain sentence that begins with "add" from
            // being swallowed up to a distant "dictionary".
            if (collected.size() > (allSingleLetters ? 16u : 6u)) return std::nullopt;
        }
        return std::nullopt;
    }

    static std::optional<std::string> dictionaryWord(const std::vector<std::string>& cores) {
        std::vector<std::string> parts;
        // A piece made up of quotes or brackets alone has an empty core and adds nothing.
        for (const auto& core : cores)
            if (!core.empty()) parts.push_back(core);
        auto lower = [](const std::string& s) { return lowercased(s); };
        // Drops the lead-in of "add the word Tirwen". "word" alone is kept as the entry, because
        // the other branch also asks for two parts; "the word" with nothing after it leaves no
        // parts, and the command is refused.
        if (parts.size() >= 2 && lower(parts[0]) == "the" && lower(parts[1]) == "word") {
            parts.erase(parts.begin(), parts.begin() + 2);
        } else if (parts.size() >= 2 && lower(parts[0]) == "word") {
            parts.erase(parts.begin());
        }
        if (parts.empty()) return std::nullopt;

        // Two or more single letters are a spelling and are joined without spaces. Fewer than four
        // become capitals, so "u s b" gives "USB"; longer ones are treated as a name, so the
        // letters of "tirwen" go through capitalizedWord.
        const bool letters = parts.size() >= 2 && std::all_of(parts.begin(), parts.end(), isSingleLetter);
        std::string word;
        if (letters) {
            for (const auto& part : parts) word += part;
            return characterCount(word) < 4 ? uppercased(word) : capitalizedWord(word);
        }
        for (const auto& part : parts) {
            if (!word.empty()) word += ' ';
            word += part;
        }
        return word;
    }

    // On a found emoji the candidate words are taken off the last line.
    EmojiOutcome matchEmoji(std::size_t i) {
        Line& line = lines_.back();
        const std::size_t words = line.words.size();
        // The name has to stand on the same line; it is not looked for across a line break.
        if (words == 0) return NotACue{};
        if (i + 1 < tokens_.size() && !hasSentencePunctuation(tokens_[i]) && !tokens_[i + 1].isBreak &&
            emojiAfterWords().contains(keyAt(i + 1)))
            return NotACue{};

        const auto& table = EmojiVocabulary::byName();
        // Longer names go first, so "thumbs up" is tried before "up". `words` is at least 1 here,
        // and the unsigned k ends the loop at 0 without wrapping.
        for (std::size_t k = std::min<std::size_t>(words, 3); k >= 1; --k) {
            const std::size_t first = words - k;
            bool closed = false;
            for (std::size_t w = first; w < words; ++w) closed = closed || line.closed[w];
            // A name may not reach over punctuation: in "Great. Fire emoji" the pair is passed
            // over and "fire" alone is looked up.
            if (closed) continue;
            std::string name;
            for (std::size_t w = first; w < words; ++w) {
                if (w > first) name += ' ';
                name += line.keys[w];
            }
            const auto found = table.find(lowercased(name));
            if (found == table.end()) continue;

            // A determiner before a known name ends the search at once instead of trying a shorter
            // name. If the name begins its line, the word before it is read from tokens_, which
            // still holds words that cues have used up.
            if (first > 0) {
                if (emojiDeterminers().contains(line.keys[first - 1])) return NotACue{};
            } else if (i >= k + 1) {
                const Token& before = tokens_[i - k - 1];
                if (!before.isBreak && emojiDeterminers().contains(before.key)) return NotACue{};
            }
            line.words.resize(first);
            line.keys.resize(first);
            line.closed.resize(first);
            return FoundEmoji{found->second};
        }

        // No name matched. It counts as an unknown one, as in "purple giraffe emoji", unless the
        // last word is closed or has no key, or one of the two words before "emoji" is a
        // determiner, as in "that giraffe emoji".
        const std::string& lastKey = line.keys.back();
        if (line.closed.back() || lastKey.empty() || emojiDeterminers().contains(lastKey)) return NotACue{};
        if (words >= 2) {
            if (emojiDeterminers().contains(line.keys[words - 2])) return NotACue{};
        } else if (i >= 2 && !tokens_[i - 2].isBreak && emojiDeterminers().contains(keyAt(i - 2))) {
            return NotACue{};
        }
        return UnknownName{};
    }

    static bool isBlank(std::string_view line) {
        for (const ByteRange& c : characterRanges(line)) {
            const std::string_view character = c.of(line);
            if (!isWhiteSpace(character) || isNewline(character)) return false;
        }
        return true;
    }

    // Blank lines at the end are dropped, such as the empty one that "end list" starts when
    // nothing follows it. Blank lines before other text stay.
    std::string render() const {
        std::vector<std::string> rendered;
        for (const Line& line : lines_) {
            std::string text = line.prefix;
            for (std::size_t w = 0; w < line.words.size(); ++w) {
                if (w > 0) text += ' ';
                text += line.words[w];
            }
            rendered.push_back(std::move(text));
        }
        while (!rendered.empty() && isBlank(rendered.back())) rendered.pop_back();
        std::string out;
        for (std::size_t l = 0; l < rendered.size(); ++l) {
            if (l > 0) out += '\n';
            out += rendered[l];
        }
        return out;
    }

    // Not changed after construction, so the pointers from wordBeforeInSentence stay valid and
    // look-back sees the words as spoken.
    std::vector<Token> tokens_;
    std::vector<Line> lines_;
    ListState list_;
    DictationCueResult result_;
};

} // namespace

// Texts are compared by canonical equivalence, so "é" as one code point equals "e" with a
// combining accent. The sizes of the word lists are compared first, which keeps the loop below in
// range.
bool operator==(const DictationCueResult& a, const DictationCueResult& b) {
    if (!canonicallyEqual(a.text, b.text) || a.appliedCues != b.appliedCues || a.listIsOpen != b.listIsOpen ||
        a.unknownEmojiNameCount != b.unknownEmojiNameCount || a.dictionaryWords.size() != b.dictionaryWords.size())
        return false;
    for (std::size_t i = 0; i < a.dictionaryWords.size(); ++i)
        if (!canonicallyEqual(a.dictionaryWords[i], b.dictionaryWords[i])) return false;
    return true;
}

std::string_view explanation(DictationCueName cue) {
    switch (cue) {
    case DictationCueName::bullet: return "Starts a bulleted line. Say it again for the next bullet.";
    case DictationCueName::numberedList: return "Starts a numbered list at one.";
    case DictationCueName::nextItem:
        return "Writes the next bullet, or the next number. Only while a list is open, and \"number two\" only "
               "carries on a numbered list.";
    case DictationCueName::endList: return "Ends the list and goes back to ordinary lines.";
    case DictationCueName::emoji:
        return "Any name followed by \"emoji\" writes that emoji. They come in the standard yellow for now.";
    case DictationCueName::addToDictionary:
        return "Keeps that word's spelling from now on. Spell it out letter by letter if it helps.";
    }
    return {};
}

// Rows are picked by caseIndex, so they have to follow the order of the enum's cases, and a new
// case needs its row at the same place. Recognition does not read this table; a phrase added here
// alone has no effect on dictation.
const std::vector<std::string>& DictationCues::spokenPhrases(DictationCueName cue) {
    static const std::vector<std::vector<std::string>> phrases{
        {"bullet point", "new bullet", "bulleted list", "bullet list"},
        {"numbered list", "number one"},
        {"next item", "next bullet", "new item", "number two"},
        {"end list", "end of list", "end of the list"},
        {"thumbs up emoji"},
        {"add Tirwen to my dictionary"},
    };
    return phrases[static_cast<std::size_t>(caseIndex(cue))];
}

// Just the space and the line feed separate pieces. The text is walked by character ranges and not
// by bytes, so no cut falls inside a character.
std::vector<Token> DictationCues::tokenize(std::string_view text) {
    std::vector<Token> tokens;
    const std::vector<ByteRange> characters = characterRanges(text);

    // For the piece (hello), the raw form is the whole piece, the core is hello and the trailing
    // part is ), with the comma. Opening marks survive in `raw` alone.
    auto emitPiece = [&](std::size_t first, std::size_t last) {
        // Characters [first, last) of the text form one space-free piece.
        std::size_t begin = first;
        std::size_t end = last;
        while (begin < end && openingCharacters().contains(characters[begin].of(text))) ++begin;
        std::size_t coreEnd = end;
        while (coreEnd > begin && closingCharacters().contains(characters[coreEnd - 1].of(text))) --coreEnd;
        auto bytes = [&](std::size_t from, std::size_t to) -> std::string {
            // Besides giving an empty part, this guards the indexing: `from` may equal the number
            // of characters.
            if (from >= to) return {};
            return std::string(text.substr(characters[from].begin, characters[to - 1].end - characters[from].begin));
        };
        Token token;
        token.raw = bytes(first, last);
        token.core = bytes(begin, coreEnd);
        token.trailing = bytes(coreEnd, end);
        // Normalized after lowercasing, so composed and decomposed spellings of a word give the
        // same key.
        token.key = nfc(lowercased(token.core));
        tokens.push_back(std::move(token));
    };

    std::size_t pieceStart = 0;
    // Runs one step past the last character so that the final piece is emitted too.
    for (std::size_t c = 0; c <= characters.size(); ++c) {
        const bool atEnd = c == characters.size();
        const std::string_view character = atEnd ? std::string_view{} : characters[c].of(text);
        if (!atEnd && character != " " && character != "\n") continue;
        // Spaces in a row give no empty tokens.
        if (c > pieceStart) emitPiece(pieceStart, c);
        pieceStart = c + 1;
        if (character == "\n") tokens.push_back(Token{{}, {}, {}, {}, true});
    }
    return tokens;
}

DictationCueResult DictationCues::apply(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    // Text that is empty or holds nothing but spaces has no tokens and is returned as it came.
    if (tokens.empty()) return {std::string(text), {}, {}, false, 0};
    return Applying(std::move(tokens)).run(text);
}

} // namespace quillotte
