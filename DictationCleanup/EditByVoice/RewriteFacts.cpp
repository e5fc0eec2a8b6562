/*
 * Judges by word lists and word alignment whether a rewritten text brings in or loses facts, and
 * what kind of change an instruction asks for. Texts are first cut into tokens by tokensOf, and
 * mentionsOf turns digits and number words into comparable values. addedFacts looks from the reply
 * back to the selection and instruction, droppedFacts from the selection to the reply, and the
 * request tests decide how strict both are. For a change of tone or length, addedFacts also lines
 * up the two texts to tell a substituted word from an added one.
 */
#include "DictationCleanup/EditByVoice/RewriteFacts.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace quillotte {

namespace {

using WordSet = std::unordered_set<std::string>;

// A word of a text: lower case, apostrophes dropped ("hasn't" and "hasnt"
// are one word), digits apart from letters ("3pm" is "3" and "pm").
struct Token {
    std::string word;
    // Set for a run of digits, which may include a decimal point. wordsOf leaves such tokens out,
    // so code that works on plain words does not see them.
    bool digits = false;
    bool capitalised = false;
    bool sentenceStart = false;
    // The sentence start follows a sentence mark (or the text's start), not
    // only a line break: "Best regards,\nJonathan" opens no sentence.
    bool markedStart = false;
    bool hadApostrophe = false;
    // True when the colon stands directly before the token, as for the minutes of a clock time.
    bool afterColon = false;
};

// Makes one pass over the scalars; finish emits the word being built and resets what belongs to
// it. A change between letters and digits ends a word without any separator. The last finish,
// after the loop, is needed for text that ends inside a word. Empty text gives no tokens.
std::vector<Token> tokensOf(std::string_view text) {
    const std::vector<UnicodeScalar> s = decodeScalars(text);
    std::vector<Token> out;
    std::vector<UnicodeScalar> word;
    // The start flags begin true because the first word of a text opens a sentence. They wait
    // through spaces and other separators and are cleared once a word has taken them, so in "Done.
    // (Maybe)" the full stop still counts for "maybe".
    bool digits = false, apostrophe = false, sentenceStart = true, markedStart = true, afterColon = false;
    const auto finish = [&] {
        if (word.empty()) return;
        Token t;
        t.digits = digits;
        // Tested on the scalar as written, since t.word is lowercased below and no longer shows
        // it.
        t.capitalised = !digits && isUppercase(word.front());
        t.sentenceStart = sentenceStart;
        t.markedStart = markedStart;
        t.hadApostrophe = apostrophe;
        t.afterColon = afterColon;
        t.word = lowercased(encodeScalars(word));
        out.push_back(std::move(t));
        word.clear();
        apostrophe = false;
        sentenceStart = false;
        markedStart = false;
        afterColon = false;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const UnicodeScalar c = s[i];
        const bool next = i + 1 < s.size();
        if (isDecimalDigit(c)) {
            if (!word.empty() && !digits) finish();
            digits = true;
            word.push_back(c);
        } else if (isLetter(c) || (isNonspacingMark(c) && !word.empty() && !digits)) {
            if (!word.empty() && digits) finish();
            digits = false;
            word.push_back(c);
        } else if (isApostropheLike(c) && !word.empty() && !digits && next && isLetter(s[i + 1])) {
            // Nothing is pushed, so the letters on both sides run together. A letter has to
            // follow: the closing mark in "the boss' desk" falls to the last branch and ends the
            // word like any other separator.
            apostrophe = true;
        } else if ((c == U'.' || c == U',') && digits && !word.empty() && next && isDecimalDigit(s[i + 1])) {
            // The comma is dropped and the point kept, so "3,000.50" becomes the one token
            // "3000.50". A point or comma with no digit after it, as at the end of "by 5.", ends
            // the number instead.
            if (c == U'.') word.push_back(c);
        } else {
            finish();
            // A colon counts as a sentence mark, so the capital after "Note:" is not taken for the
            // sign of a name.
            if (c == U'.' || c == U'!' || c == U'?' || c == U':') markedStart = true;
            if (markedStart || isNewline(c)) sentenceStart = true;
            // Assigned anew at each separator, so the space in "3: 00" clears it while "3:00"
            // marks its minutes.
            afterColon = c == U':';
        }
    }
    finish();
    return out;
}

// Spelt without apostrophes to match Token::word. Entries such as "ill" and "wed" are also words
// of their own, so addedFacts asks for hadApostrophe as well before it lets one pass. Like the
// other tables here, the set is built on the first call and then shared; C++ guarantees a single
// initialisation even if several threads arrive together.
const WordSet& contractions() {
    static const WordSet set{"isnt",   "arent",   "wasnt",   "werent",  "hasnt",    "havent",  "hadnt", "doesnt",
                             "dont",   "didnt",   "wont",    "wouldnt", "shouldnt", "couldnt", "cant",  "mustnt",
                             "neednt", "shant",   "mightnt", "im",      "ive",      "id",      "ill",   "youre",
                             "youve",  "youd",    "youll",   "hes",     "shes",     "its",     "were",  "weve",
                             "wed",    "well",    "theyre",  "theyve",  "theyd",    "theyll",  "thats", "theres",
                             "whats",  "lets",    "heres",   "wheres",  "whos",     "hows",    "whens", "itll",
                             "thatll", "therell", "whatll",  "yall",    "oclock"};
    return set;
}

// Words that carry no fact of their own: connectors, hedges, politeness and
// the words of greetings and sign-offs. The function words come on top.
const WordSet& extraNonFactWords() {
    static const WordSet set{
        "yet",        "still",       "already",       "now",         "currently",    "kindly",       "however",
        "therefore",  "thus",        "hence",         "furthermore", "moreover",     "additionally", "indeed",
        "although",   "though",      "while",         "since",       "because",      "whereas",      "regarding",
        "concerning", "like",        "appreciate",    "appreciated", "grateful",     "apologies",    "apologise",
        "apologize",  "sorry",       "unfortunately", "fortunately", "note",         "well",         "okay",
        "really",     "quite",       "rather",        "perhaps",     "maybe",        "possibly",     "simply",
        "actually",   "basically",   "only",          "even",        "each",         "every",        "such",
        "other",      "another",     "both",          "either",      "neither",      "nor",          "further",
        "again",      "once",        "ever",          "whether",     "within",       "upon",         "shall",
        "thanks",     "thank",       "dear",          "hello",       "hey",          "greetings",    "good",
        "regards",    "sincerely",   "cheers",        "wishes",      "best",         "warm",         "warmest",
        "kind",       "kindest",     "yours",         "truly",       "respectfully", "faithfully",   "many",
        "much",       "glad",        "happy",         "hope",        "able",         "sure",         "certainly",
        "definitely", "accordingly", "etc",           "cannot"};
    return set;
}

// An addressee right after one of these ("hi team") is no added fact, and neither is one of these
// right after "good" ("good evening"). "morning", "afternoon" and "evening" are in dateWords too,
// so addedFacts has to test for the greeting before it tests for a date.
const WordSet& greetingWords() {
    static const WordSet set{"dear", "hello", "hi", "hey", "greetings", "morning", "afternoon", "evening"};
    return set;
}
const WordSet& addresseeWords() {
    static const WordSet set{"team",  "everyone", "everybody", "all",     "folks", "colleagues", "guys",
                             "there", "sir",      "madam",     "friends", "both",  "you"};
    return set;
}

// Matched on lowercased tokens, so "monday" counts as a day as much as "Monday". isSpellingOf
// refuses to take one entry for a misspelling of another.
const WordSet& dateWords() {
    static const WordSet set{"monday",   "tuesday", "wednesday", "thursday",  "friday",    "saturday",
                             "sunday",   "january", "february",  "march",     "april",     "may",
                             "june",     "july",    "august",    "september", "october",   "november",
                             "december", "today",   "tonight",   "tomorrow",  "yesterday", "noon",
                             "midnight", "weekend", "morning",   "afternoon", "evening"};
    return set;
}

// droppedFacts looks for each of these from the selection in the reply, and addedFacts reports a
// new one unless the source explains it or its DecisionFamily finds it held in the selection.
// "hired", "fired" and "signed" belong to no family, so other words in the selection cannot stand
// in for them.
const WordSet& decisionWords() {
    static const WordSet set{"decided",   "decide",   "decision", "agreed",    "agree",    "approved", "approve",
                             "cancelled", "canceled", "cancel",   "postponed", "postpone", "rejected", "reject",
                             "confirmed", "declined", "decline",  "accepted",  "accept",   "signed",   "chose",
                             "chosen",    "hired",    "fired",    "delayed",   "delay",    "refused",  "refuse"};
    return set;
}

// After "in", "into" or "to" a language can mark a translation or style request. In a reworded
// reply, a language the source lacks counts as a fact.
const WordSet& languages() {
    static const WordSet set{"english",    "french",    "spanish",   "german",   "italian", "portuguese", "dutch",
                             "polish",     "swedish",   "norwegian", "danish",   "finnish", "russian",    "ukrainian",
                             "czech",      "slovak",    "greek",     "turkish",  "arabic",  "hebrew",     "hindi",
                             "chinese",    "mandarin",  "cantonese", "japanese", "korean",  "vietnamese", "thai",
                             "indonesian", "romanian",  "hungarian", "catalan",  "irish",   "welsh",      "croatian",
                             "serbian",    "bulgarian", "latin",     "esperanto"};
    return set;
}

// What a request about style, length or case is made of; the first group
// alone makes one.
const WordSet& styleCoreWords() {
    static const WordSet set{
        "shorter",     "longer",       "simpler",  "clearer",      "briefer",   "tighter", "politer",  "friendlier",
        "nicer",       "warmer",       "softer",   "stronger",     "punchier",  "crisper", "smoother", "formal",
        "informal",    "casual",       "formally", "professional", "polite",    "concise", "friendly", "neutral",
        "confident",   "gentle",       "firm",     "uppercase",    "lowercase", "caps",    "capitals", "capitalised",
        "capitalized", "tense",        "plural",   "singular",     "shorten",   "briefly", "succinct", "positive",
        "apologetic",  "enthusiastic", "serious",  "playful",      "rude",      "harsh",   "assertive"};
    return set;
}
// These may surround a core word in a style request but do not make one: "make it more" is
// refused, "make it more formal" is accepted.
const WordSet& styleGlueWords() {
    static const WordSet set{"more", "less",     "and",  "all", "case",   "title", "sentence", "upper",   "lower",
                             "tone", "but",      "same", "it",  "this",   "that",  "past",     "present", "future",
                             "way",  "the",      "of",   "bit", "little", "lot",   "slightly", "much",    "even",
                             "far",  "somewhat", "tad",  "a",   "too",    "very",  "sound",    "make",    "keep"};
    return set;
}

// One match switches off droppedFacts for the whole reply, so a new entry widens what a reply may
// lose. "only" and the summary words name no part to delete, yet a reply that obeys them leaves
// things out.
const WordSet& removingWords() {
    static const WordSet set{"remove", "delete", "drop",      "cut",       "omit",    "without",     "skip",
                             "lose",   "strip",  "summarise", "summarize", "summary", "summarising", "summarizing",
                             "gist",   "tldr",   "only",      "trim",      "exclude", "leave",       "erase"};
    return set;
}

// Keys are tokens as tokensOf yields them; values are the content words a reply may use in their
// place. The relation runs one way: "mtg" in the source admits "meeting" in the reply, but the
// table does not admit "mtg" in a reply because the source has "meeting".
const std::map<std::string, std::vector<std::string>>& abbreviations() {
    static const std::map<std::string, std::vector<std::string>> table{
        {"asap", {"soon", "possible"}},
        {"fyi", {"information"}},
        {"btw", {"way"}},
        {"tmrw", {"tomorrow"}},
        {"tmr", {"tomorrow"}},
        {"tmw", {"tomorrow"}},
        {"tomoz", {"tomorrow"}},
        {"pls", {"please"}},
        {"plz", {"please"}},
        {"thx", {"thanks"}},
        {"eod", {"end", "day"}},
        {"eow", {"end", "week"}},
        {"mtg", {"meeting"}},
        {"appt", {"appointment"}},
        {"msg", {"message"}},
        {"ppl", {"people"}},
        {"cuz", {"because"}},
        {"coz", {"because"}},
        {"idk", {"know"}},
        {"imo", {"opinion"}},
        {"wfh", {"working", "work", "home"}},
        {"ooo", {"office"}},
        {"gonna", {"going"}},
        {"wanna", {"want"}},
        {"gotta", {"got", "have"}},
        {"approx", {"approximately"}},
        {"info", {"information"}},
        {"mins", {"minutes"}},
        {"hrs", {"hours"}},
        {"wk", {"week"}},
        {"yr", {"year"}},
        {"mgr", {"manager"}},
        {"dept", {"department"}},
        {"convo", {"conversation"}},
        {"pic", {"picture", "photo"}},
        {"pics", {"pictures", "photos"}},
        {"thru", {"through"}},
        {"tho", {"though"}},
        {"ya", {"you"}},
        {"u", {"you"}},
        {"ur", {"your"}},
        {"r", {"are"}},
        {"ty", {"thank", "thanks"}},
        {"np", {"problem"}},
    };
    return table;
}

const WordSet& nonFactWords() {
    static const WordSet set = [] {
        WordSet s(extraNonFactWords());
        for (const std::string& w : CleanupText::functionWords()) {
            // Tokens carry no apostrophes, so a function word written with one could not match
            // until it is stripped here.
            std::string plain;
            for (UnicodeScalar c : decodeScalars(w))
                if (!isApostropheLike(c)) appendScalar(plain, c);
            s.insert(plain);
        }
        return s;
    }();
    return set;
}

// A unit adds its value to the group being read; a multiplier scales what was collected before it.
struct NumberWord {
    long long value = 0;
    enum Kind { unit, multiplier } kind = unit;
};

// Ordinals share the value of their cardinal, so "third" and "3rd" both yield 3. "first" and
// "second" have no entry and are treated as plain words.
const std::unordered_map<std::string, NumberWord>& numberWords() {
    static const std::unordered_map<std::string, NumberWord> table = [] {
        std::unordered_map<std::string, NumberWord> t;
        const char* units[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                               "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                               "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
        for (long long i = 0; i < 20; ++i) t[units[i]] = {i, NumberWord::unit};
        const char* tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
        for (long long i = 0; i < 8; ++i) t[tens[i]] = {(i + 2) * 10, NumberWord::unit};
        const char* ordinals[] = {"third",     "fourth",    "fifth",       "sixth",      "seventh",    "eighth",
                                  "ninth",     "tenth",     "eleventh",    "twelfth",    "thirteenth", "fourteenth",
                                  "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
        // The list begins at "third", hence the offset: index 0 gives 3 and index 16 gives 19.
        for (long long i = 0; i < 17; ++i) t[ordinals[i]] = {i + 3, NumberWord::unit};
        t["twentieth"] = {20, NumberWord::unit};
        t["thirtieth"] = {30, NumberWord::unit};
        t["dozen"] = {12, NumberWord::unit};
        t["hundred"] = {100, NumberWord::multiplier};
        t["thousand"] = {1000, NumberWord::multiplier};
        t["million"] = {1000000, NumberWord::multiplier};
        t["billion"] = {1000000000, NumberWord::multiplier};
        return t;
    }();
    return table;
}

// A number the text names, in digits or in words.
struct Mention {
    // Canonical decimal text, so that "three", "3" and "3.0" compare equal as strings.
    std::string value;
    std::vector<std::string> words; // empty for digits
};

// Strips zeros that do not change the value: "007" gives "7", "0.50" gives "0.5", "3.00" gives
// "3". One zero survives in "0" and before a point. Without a point the trailing zeros stay, as
// "100" needs them.
std::string canonicalDigits(std::string digits) {
    std::size_t start = 0;
    while (start + 1 < digits.size() && digits[start] == '0' && digits[start + 1] != '.') ++start;
    digits.erase(0, start);
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (!digits.empty() && digits.back() == '.') digits.pop_back();
    }
    return digits;
}

// Digits are read token by token, number words in runs. Within a run, current is the group being
// built, total the groups already closed by a thousand or more, and last the value just read. "two
// thousand five hundred" goes from current 2 to total 2000, then to current 5 and 500, and ends as
// 2500. Mentions come out in text order, repeats included.
std::vector<Mention> mentionsOf(const std::vector<Token>& tokens) {
    std::vector<Mention> out;
    const auto& table = numberWords();
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.digits) {
            const bool zeros = t.word.find_first_not_of("0") == std::string::npos;
            // The minutes of "3:00" say nothing the hour does not.
            if (!(zeros && t.afterColon)) out.push_back({canonicalDigits(t.word), {}});
            ++i;
            continue;
        }
        if (!table.contains(t.word)) {
            ++i;
            continue;
        }
        long long total = 0, current = 0, last = -1;
        std::vector<std::string> words;
        const auto flush = [&](bool alone) {
            // "one" alone is as often a pronoun as a number.
            if (!words.empty() && !(alone && words.size() == 1 && words.front() == "one"))
                out.push_back({std::to_string(total + current), words});
            total = current = 0;
            last = -1;
            words.clear();
        };
        // A run that has split holds numbers side by side, and there "one" is a number too: "one
        // thirty" gives 1 and 30. In a run that did not split, a single "one" is dropped by the
        // last flush.
        bool severalMentions = false;
        std::size_t j = i;
        while (j < tokens.size()) {
            auto found = table.find(tokens[j].word);
            if (found == table.end()) {
                // "one hundred and five"
                if (tokens[j].word == "and" && !words.empty() && j + 1 < tokens.size() &&
                    table.contains(tokens[j + 1].word) && table.at(words.back()).kind == NumberWord::multiplier) {
                    // The "and" is skipped without being stored, so last is still the multiplier's
                    // value and "five" may join: 100 + 5 = 105. After a unit, as in "two and
                    // three", the run ends instead.
                    ++j;
                    continue;
                }
                break;
            }
            // "the third one": the "one" after an ordinal is a pronoun.
            if (tokens[j].word == "one" && !words.empty() && (words.back() == "third" || words.back().ends_with("th")))
                break;
            const NumberWord n = found->second;
            if (n.kind == NumberWord::unit) {
                // "twenty five" is one number; "one thirty" and "two dozen"
                // are two.
                const bool joins = last < 0 || last >= 100 || (last >= 20 && last % 10 == 0 && n.value < 10);
                if (!joins) {
                    flush(false);
                    severalMentions = true;
                }
                current += n.value;
            } else if (n.value == 100) {
                // A bare "hundred" counts as one hundred. The result stays in current because a
                // larger multiplier may follow: in "two hundred thousand", current is 200 when the
                // thousand arrives.
                current = (current == 0 ? 1 : current) * 100;
            } else {
                // Closes a group: current is scaled into total and starts again from 0. "two
                // million five hundred thousand" puts 2,000,000 into total and then adds 500 times
                // 1000.
                total += (current == 0 ? 1 : current) * n.value;
                current = 0;
            }
            last = n.value;
            words.push_back(tokens[j].word);
            ++j;
        }
        flush(!severalMentions);
        // The first token of a run is in the table and is consumed, so j is past i and the outer
        // loop moves on. The token that stopped the run is read again from the top.
        i = j;
    }
    return out;
}

std::vector<std::string> wordsOf(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const Token& t : tokens)
        if (!t.digits) out.push_back(t.word);
    return out;
}

std::vector<std::string> plainWords(std::string_view text) { return wordsOf(tokensOf(text)); }

// Gives the share of English function words, from 0 to 1, as a rough test of a text's language. No
// words gives 0, which avoids dividing by zero and reads as "not English".
double englishShare(const std::vector<std::string>& words) {
    if (words.empty()) return 0;
    std::size_t n = 0;
    for (const std::string& w : words) n += CleanupText::functionWords().contains(w);
    return double(n) / double(words.size());
}

// The size test has to come first, because std::equal reads as many words from the second range as
// the first one holds.
bool startsWith(const std::vector<std::string>& words, const std::vector<std::string>& prefix) {
    return words.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), words.begin());
}

// Reverse iterators compare from the last word backwards, so the two lists need not have the same
// length.
bool endsWith(const std::vector<std::string>& words, const std::vector<std::string>& suffix) {
    return words.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), words.rbegin());
}

// Counts scalars, not bytes, so the limits its callers set also hold for accented letters.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    const std::vector<UnicodeScalar> x = decodeScalars(a), y = decodeScalars(b);
    std::size_t n = 0;
    while (n < x.size() && n < y.size() && x[n] == y[n]) ++n;
    return n;
}

// One word in another form ("retry" and "retries", "missing" and
// "missed"), or spelt right.
bool isSpellingOrForm(std::string_view replyWord, std::string_view sourceWord) {
    if (replyWord == sourceWord) return true;
    const std::size_t shorter = std::min(scalarCount(replyWord), scalarCount(sourceWord));
    // The length test also keeps the unsigned shorter - 3 from wrapping. For "retries" and
    // "retry", shorter is 5, the limit is max(4, 2) = 4, and "retr" just meets it. For "scheduled"
    // and "scheduling" the limit is max(4, 6) = 6, and "schedul" has 7.
    if (shorter >= 4 && commonPrefix(replyWord, sourceWord) >= std::max<std::size_t>(4, shorter - 3)) return true;
    return RewriteFacts::isSpellingOf(replyWord, sourceWord);
}

// addedFacts lets these win over toneAndLengthWords. "longer" is in both sets, and there it counts
// as a request for more text, which admits plain new words without lining them up against the old
// ones.
const WordSet& expandingWords() {
    static const WordSet set{"expand",   "elaborate", "longer",  "detail",   "details",
                             "detailed", "flesh",     "explain", "lengthen", "extend"};
    return set;
}

// A request to change the tone or the length of a text ("make this more
// formal", "shorten it", "tone it down"): its answer may use words of its own.
const WordSet& toneAndLengthWords() {
    // Every style core word counts here too. The words inserted on top do not by themselves make a
    // text a style request for isStyleRequest.
    static const WordSet set = [] {
        WordSet s(styleCoreWords());
        s.insert({"tone",      "condense", "condensed", "tighten", "simplify", "soften",    "polish",     "rephrase",
                  "reword",    "brief",    "brevity",   "kinder",  "kind",     "courteous", "diplomatic", "summarise",
                  "summarize", "summary",  "sound",     "sounds",  "wordy",    "chatty",    "verbose"});
        return s;
    }();
    return set;
}

// The courtesies a change of tone brings with it ("thanks for your
// patience", "a quick heads-up"): they tell nothing about the matter.
const WordSet& courtesyWords() {
    static const WordSet set{"understanding", "patience", "inconvenience", "reminder",      "heads",       "quick",
                             "update",        "feedback", "thoughts",      "input",         "questions",   "help",
                             "assistance",    "support",  "attention",     "consideration", "cooperation", "great",
                             "wonderful",     "lovely",   "awesome",       "amazing",       "nice",        "gentle",
                             "friendly",      "pleasure", "welcome"};
    return set;
}

// Words that tell when, how much or how many: never a rewording's own.
const WordSet& timeAndQuantityWords() {
    static const WordSet set{"week",   "weeks",    "month",     "months",  "year",     "years",    "day",
                             "days",   "hour",     "hours",     "minute",  "minutes",  "quarter",  "next",
                             "last",   "previous", "following", "oclock",  "half",     "double",   "twice",
                             "triple", "dozen",    "percent",   "hundred", "thousand", "million",  "billion",
                             "annual", "weekly",   "daily",     "monthly", "yearly",   "overnight"};
    return set;
}

// A decision the rewording may name with its own word, and the words in
// which a selection can already hold it ("push it" for "postpone").
struct DecisionFamily {
    WordSet names;
    WordSet heldBy;
};
const std::vector<DecisionFamily>& decisionFamilies() {
    static const std::vector<DecisionFamily> families{
        {{"postpone", "postponed", "delay", "delayed", "defer", "deferred", "reschedule", "rescheduled"},
         {"push", "pushed", "pushing", "move", "moved", "moving", "later", "delay", "delayed", "postpone", "postponed",
          "defer", "reschedule", "shift", "bump", "hold", "wait"}},
        {{"cancel", "cancelled", "canceled"},
         {"cancel", "cancelled", "canceled", "drop", "dropped", "scrap", "scrapped", "kill", "ditch", "off"}},
        {{"agree", "agreed", "accept", "accepted", "approve", "approved", "confirmed"},
         {"agree", "agreed", "okay", "fine", "yes", "yeah", "yep", "sure", "deal", "approve", "approved", "accept",
          "confirm", "confirmed", "sounds"}},
        {{"decline", "declined", "reject", "rejected", "refuse", "refused"},
         {"no", "nope", "pass", "decline", "reject", "refuse", "turn", "not"}},
        {{"decide", "decided", "decision", "chose", "chosen"},
         {"decide", "decided", "decision", "go", "going", "pick", "picked", "chose", "choose", "settled", "lets"}},
    };
    return families;
}

const WordSet& interjections() {
    static const WordSet set{"sure", "okay", "ok", "certainly", "absolutely", "gotcha"};
    return set;
}

// The lower limit of three scalars is the same one that addedFacts and echoesSelection apply.
bool isContentWord(const std::string& word) { return scalarCount(word) >= 3 && !nonFactWords().contains(word); }

// The reply's new words (indices into `answer`) that no word of the
// selection gave way to. The two texts are lined up word by word (longest
// common subsequence); between two lined-up words the reply may bring in as
// many new content words as the selection lost there. A single word more in all
// ("Thoughts?" closing a shortened note) is the rewording's own; beyond that
// every new word of a stretch that grew counts, since a stretch of new
// words on top of all the old ones is a detail added ("..., my kid is sick").
std::vector<std::size_t> addedBeyondRewording(const std::vector<Token>& selected, const std::vector<Token>& answer,
                                              const std::vector<std::size_t>& fresh) {
    const std::size_t n = selected.size(), m = answer.size();
    // A word of the selection the reply still has, in some form.
    const auto keptIn = [&](const std::string& word) {
        return std::any_of(answer.begin(), answer.end(), [&](const Token& r) {
            return r.word.starts_with(word) || word.starts_with(r.word) || isSpellingOrForm(r.word, word);
        });
    };
    // An ordinary word, which a word of the reply's own may take the place
    // of; a name, a time or an amount is a fact, which none replaces.
    const auto givesWay = [](const Token& t) {
        // A capital at a sentence start tells nothing, so such a word may still give way. Losing a
        // name, a date or an amount does not raise the number of new words the stretch may hold.
        return !t.digits && isContentWord(t.word) && !(t.capitalised && !t.sentenceStart) &&
               !dateWords().contains(t.word) && !timeAndQuantityWords().contains(t.word) &&
               !numberWords().contains(t.word);
    };
    // Past this size the table costs too much: every new word counts.
    if (n * m > 4'000'000) return fresh;
    // lcs[i][j] is the length of the longest common subsequence of the selection's words from i on
    // and the reply's words from j on. The extra row and column stay 0 for an exhausted text.
    // Filling from the end has the needed neighbours ready and lets the walk below run forwards.
    std::vector<std::vector<std::uint32_t>> lcs(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] =
                selected[i].word == answer[j].word ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    // Stretch of the reply between two lined-up words, with the content
    // words the selection had in its own stretch there.
    struct Stretch {
        std::size_t lost = 0;
        std::vector<std::size_t> fresh;
    };
    // Stretch 0 lies before the first lined-up word, and each match opens the next one. stretchOf
    // is set only for reply words that did not line up. The indices in fresh are such words, since
    // addedFacts passes only words that the selection lacks.
    std::vector<Stretch> stretches(1);
    std::vector<std::size_t> stretchOf(m, 0);
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && selected[i].word == answer[j].word) {
            ++i;
            ++j;
            stretches.emplace_back();
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            // On a tie the reply's word is consumed first; both words belong to the same open
            // stretch, so the order changes no count. The i == n test in the condition also stops
            // the read of row i + 1 from leaving the table.
            stretchOf[j] = stretches.size() - 1;
            ++j;
        } else {
            // Adds 1 if the word is one that can give way and no form of it is left anywhere in
            // the reply. A word that merely moved makes no room for a new one.
            stretches.back().lost += givesWay(selected[i]) && !keptIn(selected[i].word);
            ++i;
        }
    }
    for (std::size_t k : fresh) stretches[stretchOf[k]].fresh.push_back(k);
    std::size_t excess = 0;
    for (const Stretch& s : stretches) excess += s.fresh.size() > s.lost ? s.fresh.size() - s.lost : 0;
    std::vector<std::size_t> out;
    // The excess is summed over all stretches, so two stretches with one word too many each are
    // already over the limit. A stretch that lost one word and gained three has an excess of 2,
    // and all three are returned, as the count cannot tell which of them was the substitute.
    if (excess <= 1) return out;
    for (const Stretch& s : stretches)
        if (s.fresh.size() > s.lost) out.insert(out.end(), s.fresh.begin(), s.fresh.end());
    std::sort(out.begin(), out.end());
    return out;
}

// What the thesaurus has for a word and for its stems ("begins", "shoes",
// "scheduled"), in one entry; none when it has neither.
std::optional<platform::Thesaurus::Entry> entryOf(const std::string& word, const platform::Thesaurus& thesaurus) {
    // The word's own entry comes first, then every ending that fits is tried, not just the first.
    // "shoes" is looked up as "sho" and "shoe", "scheduled" as "schedul" and "schedule"; a guess
    // the thesaurus lacks adds nothing.
    std::optional<platform::Thesaurus::Entry> merged = thesaurus.entry(word);
    const auto merge = [&](platform::Thesaurus::Entry more) {
        if (!merged) {
            merged = std::move(more);
            return;
        }
        // Appends only what is not there yet, so the order of the first entry found is kept and
        // terms shared by a word and its stem are not repeated.
        const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
            for (const std::string& item : from)
                if (std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
        };
        add(merged->partsOfSpeech, more.partsOfSpeech);
        add(merged->related, more.related);
        add(merged->antonyms, more.antonyms);
    };
    const std::pair<std::string_view, std::string_view> endings[] = {{"ies", "y"}, {"es", ""},  {"s", ""},   {"ed", ""},
                                                                     {"ed", "e"},  {"ing", ""}, {"ing", "e"}};
    for (const auto& [ending, replacement] : endings) {
        // At least three bytes must remain in front of the ending, which keeps short words such as
        // "bed" and "sing" from being cut down to a letter.
        if (word.size() <= ending.size() + 2 || !word.ends_with(ending)) continue;
        const std::string base = word.substr(0, word.size() - ending.size()) + std::string(replacement);
        if (auto entry = thesaurus.entry(base)) merge(std::move(*entry));
    }
    return merged;
}

// Whether two words can name the same thing: one form of one word, a
// shortening of it ("docs"), or one of them (or the last word of a phrase,
// "written agreement") among the other's related terms in the thesaurus.
bool nameTheSame(const std::string& lost, const std::string& fresh, const platform::Thesaurus& thesaurus) {
    if (isSpellingOrForm(fresh, lost)) return true;
    // Without its final s, "docs" matches "document" by its beginning. A stem of one or two
    // scalars would match far too many words, hence the lower limit on the next line.
    const std::string lostStem = lost.ends_with('s') ? lost.substr(0, lost.size() - 1) : lost;
    if (scalarCount(lostStem) >= 3 && fresh.starts_with(lostStem)) return true;
    // A related term matches as a whole, by its last word, or by another form of that last word,
    // so "written agreement" also covers "agreements".
    const auto lists = [](const std::string& to, const std::optional<platform::Thesaurus::Entry>& entry) {
        if (!entry) return false;
        return std::any_of(entry->related.begin(), entry->related.end(), [&](const std::string& term) {
            const std::size_t space = term.rfind(' ');
            const std::string head = space == std::string::npos ? term : term.substr(space + 1);
            return term == to || head == to || isSpellingOrForm(to, head);
        });
    };
    // Looked up from both sides, as a thesaurus may list one word under the other but not the
    // reverse.
    return lists(fresh, entryOf(lost, thesaurus)) || lists(lost, entryOf(fresh, thesaurus));
}

// The two words are compared with the antonyms exactly, without the tolerance for other forms that
// nameTheSame has. entryOf still brings in antonyms listed under a stem. Either direction is
// enough.
bool areOpposites(const std::string& a, const std::string& b, const platform::Thesaurus& thesaurus) {
    const auto opposes = [&](const std::string& from, const std::string& to) {
        const std::optional<platform::Thesaurus::Entry> entry = entryOf(from, thesaurus);
        return entry && std::find(entry->antonyms.begin(), entry->antonyms.end(), to) != entry->antonyms.end();
    };
    return opposes(a, b) || opposes(b, a);
}

const WordSet& determiners() {
    static const WordSet set{"the", "a",     "an",  "this", "that", "these", "those", "my",   "your",
                             "our", "their", "his", "her",  "its",  "some",  "each",  "every"};
    return set;
}
const WordSet& prepositions() {
    static const WordSet set{"to", "in", "on", "at", "for", "with", "from", "by", "about", "into", "of"};
    return set;
}

// A word of the reply that names a thing, a person or a place: one that can
// be a noun (or that the thesaurus lacks), right after a determiner or a
// preposition ("the manager", "to finance"), or after a word of the
// selection that describes it there ("the office scanner", "new jackets").
bool standsForAThing(const std::vector<Token>& answer, std::size_t j, const platform::Thesaurus& thesaurus,
                     const std::function<bool(const std::string&)>& held) {
    // The first word has nothing before it that would show its role. Returning here also keeps the
    // j - 1 reads below in range.
    if (j == 0) return false;
    const auto opens = [](const std::string& word) {
        return determiners().contains(word) || prepositions().contains(word);
    };
    const auto describes = [&](const std::string& word) {
        // A describing word has to come from the selection and be more than a connector. It then
        // counts if a determiner or preposition stands just before it, or if its thesaurus entry
        // names no part of speech other than adjective and adverb.
        if (!held(word) || nonFactWords().contains(word)) return false;
        if (j >= 2 && opens(answer[j - 2].word)) return true;
        const std::optional<platform::Thesaurus::Entry> entry = entryOf(word, thesaurus);
        return entry && std::all_of(entry->partsOfSpeech.begin(), entry->partsOfSpeech.end(),
                                    [](const std::string& pos) { return pos == "adj" || pos == "adv"; });
    };
    if (!opens(answer[j - 1].word) && !describes(answer[j - 1].word)) return false;
    const std::optional<platform::Thesaurus::Entry> entry = entryOf(answer[j].word, thesaurus);
    // A word the thesaurus lacks is taken for a thing, so an unknown term is put to the test and
    // not passed over.
    return !entry ||
           std::find(entry->partsOfSpeech.begin(), entry->partsOfSpeech.end(), "noun") != entry->partsOfSpeech.end();
}

// The reply's words that stand where the selection had a word for another
// thing ("the contract to legal" as "the agreement to finance": "finance").
// Where words of the selection gave way to new ones, each new word that
// names a thing must name one of those the selection lost, in its own form
// or as the thesaurus relates them, and no new word may be the opposite of
// a lost one ("the big room" as "the small room").
std::vector<std::size_t> swappedThings(const std::vector<Token>& selected, const std::vector<Token>& answer,
                                       const platform::Thesaurus& thesaurus) {
    const std::size_t n = selected.size(), m = answer.size();
    std::vector<std::size_t> out;
    // The same size limit as in addedBeyondRewording, which past it already returns every new word
    // it was given.
    if (n * m > 4'000'000) return out;
    // The same alignment as in addedBeyondRewording, but here lost and new words are pooled over
    // the whole text and not kept per stretch. A new word can thus be explained by a lost one that
    // stood elsewhere.
    std::vector<std::vector<std::uint32_t>> lcs(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] =
                selected[i].word == answer[j].word ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    const auto keptIn = [&](const std::string& word) {
        return std::any_of(answer.begin(), answer.end(),
                           [&](const Token& r) { return isSpellingOrForm(r.word, word); });
    };
    // The mirror of keptIn: that one looks for a selection word in the reply, this one for a reply
    // word in the selection. Both accept other forms, so "deliveries" for "delivery" is neither
    // lost nor new.
    const std::function<bool(const std::string&)> held = [&](const std::string& word) {
        return std::any_of(selected.begin(), selected.end(),
                           [&](const Token& t) { return isSpellingOrForm(word, t.word); });
    };
    // Courtesies and interjections are left out on both sides: an added "patience" is not tested
    // as a new thing, and a dropped one explains nothing.
    const auto meaningful = [](const Token& t) {
        return !t.digits && isContentWord(t.word) && !courtesyWords().contains(t.word) &&
               !interjections().contains(t.word);
    };
    // The lost words and the new ones, in the order the alignment meets them.
    std::vector<std::string> lost;
    std::vector<std::size_t> fresh;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && selected[i].word == answer[j].word) {
            ++i;
            ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            if (meaningful(answer[j]) && !held(answer[j].word)) fresh.push_back(j);
            ++j;
        } else {
            if (meaningful(selected[i]) && !keptIn(selected[i].word)) lost.push_back(selected[i].word);
            ++i;
        }
    }
    // Nothing gave way: new words are on top of the old ones, which the
    // rewording checks count.
    if (lost.empty()) return out;
    for (std::size_t k : fresh) {
        const std::string& word = answer[k].word;
        const bool opposed = std::any_of(lost.begin(), lost.end(),
                                         [&](const std::string& l) { return areOpposites(l, word, thesaurus); });
        const bool named = std::any_of(lost.begin(), lost.end(),
                                       [&](const std::string& l) { return nameTheSame(l, word, thesaurus); });
        // An opposite is reported wherever it stands, even if the thesaurus also relates it to a
        // lost word. Any other new word is reported only if it stands for a thing that no lost
        // word names: with "contract" and "legal" lost, "finance" after "to" passes only if it is
        // related to one of the two.
        if (opposed || (standsForAThing(answer, k, thesaurus, held) && !named)) out.push_back(k);
    }
    return out;
}

} // namespace

// Counts the insertions, deletions, substitutions and swaps of neighbouring scalars that turn one
// word into the other. d[i][j] is the count for the first i scalars of a and the first j of b, so
// row 0 and column 0 hold plain insertions and deletions, and the last cell holds the answer.
std::size_t RewriteFacts::typoDistance(std::string_view a, std::string_view b) {
    const std::vector<UnicodeScalar> x = decodeScalars(a), y = decodeScalars(b);
    const std::size_t n = x.size(), m = y.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap costs 1 where two substitutions would cost 2, so "recieve" is at distance 1
            // from "receive". The bounds on i and j are needed because the indices are unsigned
            // and i - 2 or j - 2 would wrap.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// Applies cheap rules before the distance: at least four scalars in the shorter word, the same
// first scalar, and no pair of dates or of numbers. Equal words pass at once, whatever their
// length. Swapping the arguments does not change the result.
bool RewriteFacts::isSpellingOf(std::string_view written, std::string_view meant) {
    if (written == meant) return true;
    const std::size_t a = scalarCount(written), b = scalarCount(meant);
    if (std::min(a, b) < 4) return false;
    if (firstScalar(written) != firstScalar(meant)) return false;
    // Two days, months or numbers that differ are two facts, not a typo.
    const std::string w(written), m(meant);
    if (dateWords().contains(w) && dateWords().contains(m)) return false;
    // "sixty" and "sixth" are one edit apart and would pass the distance test below.
    if (numberWords().contains(w) && numberWords().contains(m)) return false;
    // One edit is allowed up to seven scalars and two from eight on: "thre" for "three" has a
    // limit of 1, "tomorow" for "tomorrow" a limit of 2.
    const std::size_t allowed = std::max(a, b) <= 7 ? 1 : 2;
    return typoDistance(written, meant) <= allowed;
}

// A translation word settles it anywhere in the instruction. A language name counts only right
// after "in", "into" or "to", so "mention the French team" asks for no translation. A yes relaxes
// both addedFacts and droppedFacts.
bool RewriteFacts::asksForTranslation(std::string_view instruction, std::string_view selection) {
    const std::vector<std::string> words = plainWords(instruction);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "translate" || w == "translation" || w == "translated") return true;
        // The test for i == 0 comes first because the word before is read next.
        if (i == 0 || !languages().contains(w)) continue;
        const std::string& before = words[i - 1];
        if (before != "in" && before != "into" && before != "to") continue;
        // "in English" over English text asks for no other language.
        if (w == "english" && englishShare(plainWords(selection)) >= 0.2) continue;
        return true;
    }
    return false;
}

// One removing word anywhere is enough, with no check of what is to be removed, so a yes lifts the
// loss check for the whole text and not for one part of it.
bool RewriteFacts::asksToRemove(std::string_view instruction) {
    const std::vector<std::string> words = plainWords(instruction);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (removingWords().contains(words[i])) return true;
        if ((words[i] == "take" || words[i] == "leave") && i + 1 < words.size() && words[i + 1] == "out") return true;
    }
    return false;
}

// Strips politeness from both ends, then requires each word left to be a style word, a glue word
// or a language after its preposition, with at least one that is not glue. A single other word
// decides against it: "make it more formal" passes, "make the invoice shorter" fails on "invoice".
bool RewriteFacts::isStyleRequest(std::string_view text) {
    std::vector<std::string> words = plainWords(text);
    const auto dropFront = [&](std::initializer_list<const char*> prefix) {
        const std::vector<std::string> p(prefix.begin(), prefix.end());
        if (startsWith(words, p)) words.erase(words.begin(), words.begin() + std::ptrdiff_t(p.size()));
    };
    // The order matters for "please can you": "please" has to go before "can you" stands at the
    // front. Each prefix is removed at most once.
    dropFront({"please"});
    dropFront({"can", "you"});
    dropFront({"could", "you"});
    while (!words.empty() && (words.back() == "please" || words.back() == "thanks")) words.pop_back();
    // Text that was nothing but politeness is empty by now and is no style request. The limit of
    // seven applies to what is left after the stripping.
    if (words.empty() || words.size() > 7) return false;
    // These phrases are settled before the word test, which would refuse "question", "list" and
    // "bullet", and would find no core word in "title case" or "upper case".
    if (words == std::vector<std::string>{"as", "a", "question"} ||
        words == std::vector<std::string>{"as", "a", "list"} || endsWith(words, {"bullet", "points"}) ||
        endsWith(words, {"title", "case"}) || endsWith(words, {"sentence", "case"}) ||
        endsWith(words, {"upper", "case"}) || endsWith(words, {"lower", "case"}))
        return true;
    bool core = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (styleCoreWords().contains(w)) {
            core = true;
        } else if (languages().contains(w) && i > 0 &&
                   (words[i - 1] == "in" || words[i - 1] == "into" || words[i - 1] == "to")) {
            core = true;
        } else if (!styleGlueWords().contains(w) && w != "in" && w != "into" && w != "to") {
            return false;
        }
    }
    return core;
}

// Takes fewer words than isStyleRequest, since of the glue words only "more" and "less" pass, but
// does not ask for a core word: "more formal" passes, and so does "more" alone. Empty text does
// not.
bool RewriteFacts::isStyleWording(std::string_view text) {
    const std::vector<std::string> words = plainWords(text);
    if (words.empty()) return false;
    for (const std::string& w : words)
        if (!styleCoreWords().contains(w) && !languages().contains(w) && w != "more" && w != "less") return false;
    return true;
}

// Looks for talk about the task at both ends of the reply: an interjection or stock opening at the
// front, a stock closing in the last sentence. Each sign is excused if the selection has it too,
// since it may then be the user's own text. An empty reply is not a chat answer.
bool RewriteFacts::isChatAnswer(std::string_view reply, std::string_view selection) {
    const std::vector<std::string> r = plainWords(reply);
    const std::vector<std::string> s = plainWords(selection);
    if (r.empty()) return false;
    // "Sure!", "Okay:" and the like before the text, unless the selection
    // opens with one of them too.
    if (interjections().contains(r.front()) && (s.empty() || !interjections().contains(s.front()))) return true;
    // Written the way plainWords yields them, in lower case and without apostrophes, so "Here's"
    // is found as "heres".
    static const std::vector<std::vector<std::string>> openings{{"of", "course"},
                                                                {"here", "is"},
                                                                {"heres"},
                                                                {"here", "are"},
                                                                {"here", "you", "go"},
                                                                {"happy", "to"},
                                                                {"id", "be", "happy"},
                                                                {"i", "would", "be", "happy"},
                                                                {"i", "can", "help"},
                                                                {"no", "problem"},
                                                                {"great", "question"},
                                                                {"as", "requested"},
                                                                {"below", "is"},
                                                                {"the", "rewritten"},
                                                                {"the", "revised"},
                                                                {"the", "translated"},
                                                                {"the", "translation"},
                                                                {"the", "corrected"},
                                                                {"a", "more"},
                                                                {"a", "shorter"},
                                                                {"a", "longer"},
                                                                {"a", "revised"},
                                                                {"a", "rewritten"},
                                                                {"a", "formal"},
                                                                {"rewritten"},
                                                                {"revised", "version"},
                                                                {"i", "have", "rewritten"},
                                                                {"ive", "rewritten"},
                                                                {"i", "rewrote"},
                                                                {"i", "have", "revised"},
                                                                {"ive", "revised"},
                                                                {"i", "have", "translated"},
                                                                {"ive", "translated"},
                                                                {"this", "version"},
                                                                {"in", "a", "more"},
                                                                {"got", "it"}};
    for (const auto& opening : openings)
        if (startsWith(r, opening) && !startsWith(s, opening)) return true;
    static const std::vector<std::vector<std::string>> closings{
        {"let", "me", "know"}, {"hope", "this", "helps"}, {"feel", "free"},       {"would", "you", "like"},
        {"if", "you", "need"}, {"if", "you", "want"},     {"if", "youd", "like"}, {"happy", "to", "adjust"},
        {"i", "can", "also"},  {"i", "can", "make"},      {"want", "me", "to"},   {"i", "hope", "that"}};
    // The closing sentence: the words after the last sentence mark.
    const std::vector<Token> tokens = tokensOf(reply);
    // Stays 0 if no later word starts a sentence, so a reply of one sentence is searched whole. A
    // line break also starts a sentence, so a closing on a line of its own is found even without a
    // mark before it.
    std::size_t from = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i + 1].sentenceStart) from = i + 1;
    std::vector<std::string> last;
    for (std::size_t i = from; i < tokens.size(); ++i) last.push_back(tokens[i].word);
    for (const auto& closing : closings) {
        const std::vector<std::string> p = closing;
        const bool inLast = std::search(last.begin(), last.end(), p.begin(), p.end()) != last.end();
        // A closing phrase is excused wherever it stands in the selection, not just in its last
        // sentence.
        const bool inSelection = std::search(s.begin(), s.end(), p.begin(), p.end()) != s.end();
        if (inLast && !inSelection) return true;
    }
    return false;
}

// Works in two passes. Numbers are compared by value first, under every kind of request; then each
// other word of the reply has to be explained by the source, the word lists or the request. For a
// tone or length request, unexplained plain words are set aside and judged together at the end.
// The result lists the offending words, a spelt number by its first word; an empty list means
// nothing was found.
std::vector<std::string> RewriteFacts::addedFacts(std::string_view reply, std::string_view selection,
                                                  std::string_view instruction, const platform::Thesaurus* thesaurus) {
    // The instruction is a source as well, since the user may dictate new facts in it. The space
    // keeps the last word of the one and the first word of the other apart.
    const std::string sourceText = std::string(selection) + " " + std::string(instruction);
    const std::vector<Token> source = tokensOf(sourceText);
    const std::vector<Token> answer = tokensOf(reply);
    std::vector<std::string> added;

    std::set<std::string> sourceValues;
    for (const Mention& m : mentionsOf(source)) sourceValues.insert(m.value);
    const std::vector<std::string> sourceWords = wordsOf(source);
    const auto fixesASourceWord = [&](const std::string& word) {
        return std::any_of(sourceWords.begin(), sourceWords.end(), [&](const std::string& known) {
            // Number words of the source are excluded because an equal word counts as its own
            // spelling. With "twenty five" in the source and "twenty" in the reply, the values 25
            // and 20 differ, and without this test "twenty" would pass as a correction of itself.
            return !numberWords().contains(known) && isSpellingOf(known, word);
        });
    };
    // "a litre" written as "1 litre"
    if (std::any_of(sourceWords.begin(), sourceWords.end(),
                    [](const std::string& w) { return w == "a" || w == "an" || w == "one" || w == "single"; }))
        sourceValues.insert("1");
    for (const Mention& m : mentionsOf(answer)) {
        if (sourceValues.contains(m.value)) continue;
        // "thre" fixed to "three" is the selection's own number.
        if (!m.words.empty() && std::all_of(m.words.begin(), m.words.end(), fixesASourceWord)) continue;
        added.push_back(m.words.empty() ? m.value : m.words.front());
    }
    // Translated words cannot be matched with the source by spelling, so the check ends with the
    // numbers.
    if (asksForTranslation(instruction, selection)) return added;

    // Asked for more words, the reply may bring in plain ones; its names,
    // days and numbers must still be the selection's.
    const std::vector<std::string> instructionWords = plainWords(instruction);
    const bool expanding = std::any_of(instructionWords.begin(), instructionWords.end(),
                                       [](const std::string& w) { return expandingWords().contains(w); });
    // known serves exact matches and also takes in what abbreviations stand for. contentSource
    // serves matches by beginning or form and leaves out short words and connectors, which would
    // match too much.
    WordSet known(sourceWords.begin(), sourceWords.end());
    std::vector<std::string> contentSource;
    for (const std::string& w : sourceWords) {
        if (scalarCount(w) >= 3 && !nonFactWords().contains(w)) contentSource.push_back(w);
        if (auto found = abbreviations().find(w); found != abbreviations().end())
            known.insert(found->second.begin(), found->second.end());
    }
    // Asked for another tone or length, the reply may say the same in words
    // of its own, as long as they carry no name, time, amount or decision
    // the selection lacks and take the place of words it had.
    const bool rewording = !expanding && asksForToneOrLength(instruction);
    // Tokens of the selection alone, because alignment and held decisions are judged against the
    // text being replaced and not against the words of the instruction.
    const std::vector<Token> selected = tokensOf(selection);
    const auto decisionHeld = [&](const std::string& word) {
        for (const DecisionFamily& family : decisionFamilies()) {
            // The first family that names the word decides. "postponed" counts as held if the
            // selection has "push" or "later"; a word that no family names is not held.
            if (!family.names.contains(word)) continue;
            return std::any_of(selected.begin(), selected.end(),
                               [&](const Token& s) { return family.heldBy.contains(s.word); });
        }
        return false;
    };
    // Positions in answer of new words that carry no fact. They stay undecided until the whole
    // reply has been read, since the verdict depends on how many there are.
    std::vector<std::size_t> ordinary;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const Token& t = answer[i];
        // Numbers were settled by value above and must not be judged again as words.
        if (t.digits || numberWords().contains(t.word) || t.word == "one") continue;
        if (scalarCount(t.word) < 3 || nonFactWords().contains(t.word) || known.contains(t.word)) continue;
        if (t.hadApostrophe && contractions().contains(t.word)) continue;
        const std::string previous = i > 0 ? answer[i - 1].word : std::string();
        if (greetingWords().contains(previous) && addresseeWords().contains(t.word)) continue;
        // Has to come before the fact tests, where "morning" would count as a time.
        if (previous == "good" && greetingWords().contains(t.word)) continue;
        // A longer or shorter form is no new word: "inform" in the source explains "information"
        // in the reply, and the reverse. Both sides have at least three scalars here, so a single
        // letter cannot pass as a beginning.
        const bool present = std::any_of(contentSource.begin(), contentSource.end(), [&](const std::string& w) {
            return t.word.starts_with(w) || w.starts_with(t.word) || isSpellingOrForm(t.word, w);
        });
        const bool name = t.capitalised && !t.sentenceStart;
        // When the request is to expand, a plain word passes here, while a name inside a sentence
        // or a date goes on and is reported.
        if (present || (expanding && !name && !dateWords().contains(t.word))) continue;
        // The second term catches a capital that follows a mere line break, such as a signature
        // the selection lacks. Languages have a list of their own, so they count in lower case
        // too.
        const bool carriesFact = name || (t.capitalised && !t.markedStart) || dateWords().contains(t.word) ||
                                 timeAndQuantityWords().contains(t.word) || languages().contains(t.word) ||
                                 (decisionWords().contains(t.word) && !decisionHeld(t.word));
        if (rewording && !carriesFact) {
            // A courtesy is dropped without being counted, so it does not use up the room that the
            // rewording has for new words.
            if (!courtesyWords().contains(t.word)) ordinary.push_back(i);
            continue;
        }
        // Reached by a new word that carries a fact, and by any unexplained word when no rewording
        // was asked for.
        added.push_back(t.word);
    }
    if (!ordinary.empty()) {
        // Two further tests for a rewording: the first asks whether new words outnumber those they
        // replace, the second, run only with a thesaurus, whether a replacement names another
        // thing. A word already reported is not added again by the second.
        for (std::size_t i : addedBeyondRewording(selected, answer, ordinary)) added.push_back(answer[i].word);
        if (thesaurus)
            for (std::size_t i : swappedThings(selected, answer, *thesaurus))
                if (std::find(added.begin(), added.end(), answer[i].word) == added.end())
                    added.push_back(answer[i].word);
    }
    return added;
}

// One matching word anywhere is enough, which is looser than isStyleRequest: "make the intro
// warmer" counts here, although "intro" makes it fail there.
bool RewriteFacts::asksForToneOrLength(std::string_view instruction) {
    const std::vector<std::string> words = plainWords(instruction);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (toneAndLengthWords().contains(words[i])) return true;
        // "tone it down", "cut it short"
        if (words[i] == "down" && i > 0 && words[i - 1] == "it") return true;
        if (words[i] == "short" && i > 0 && (words[i - 1] == "it" || words[i - 1] == "more")) return true;
    }
    return false;
}

// Tells whether the reply is made from the selection's own words: at least half of its content
// words must be a word of the selection in some form or spelling. A reply without content words is
// no echo.
bool RewriteFacts::echoesSelection(std::string_view reply, std::string_view selection) {
    const std::vector<std::string> source = plainWords(selection);
    std::size_t content = 0, echoed = 0;
    for (const std::string& w : plainWords(reply)) {
        // plainWords keeps no apostrophe flag, so "ill" is skipped here however it was written.
        if (scalarCount(w) < 3 || nonFactWords().contains(w) || contractions().contains(w)) continue;
        ++content;
        echoed += std::any_of(source.begin(), source.end(),
                              [&](const std::string& known) { return isSpellingOrForm(w, known); });
    }
    // The half is tested in whole numbers: of 3 content words 2 must match, and of 4 also 2.
    return content > 0 && echoed * 2 >= content;
}

// Looks for the numbers, dates, decisions and names of the selection in the reply; other words may
// go without being reported. The instruction only sets how strict the check is: a request to
// remove something ends it with an empty list, and a translation leaves just the numbers written
// in digits.
std::vector<std::string> RewriteFacts::droppedFacts(std::string_view reply, std::string_view selection,
                                                    std::string_view instruction) {
    std::vector<std::string> dropped;
    if (asksToRemove(instruction)) return dropped;
    const bool translating = asksForTranslation(instruction, selection);
    const std::vector<Token> source = tokensOf(selection);
    const std::vector<Token> answer = tokensOf(reply);

    std::set<std::string> replyValues;
    for (const Mention& m : mentionsOf(answer)) replyValues.insert(m.value);
    for (const Mention& m : mentionsOf(source)) {
        // A number written as a word has another spelling in the target language and mentionsOf
        // would not read it there, so it is not looked for.
        if (translating && !m.words.empty()) continue;
        // Values are compared, so "three" rewritten as "3" is not lost.
        if (!replyValues.contains(m.value)) dropped.push_back(m.words.empty() ? m.value : m.words.front());
    }
    if (translating) return dropped;

    const std::vector<std::string> replyWords = wordsOf(answer);
    // With prefix 0 only the word itself or a spelling of it will do. Decision words are looked up
    // with 5, so "approved" is kept by "approval", which shares the six scalars "approv".
    const auto kept = [&](const std::string& word, std::size_t prefix) {
        return std::any_of(replyWords.begin(), replyWords.end(), [&](const std::string& r) {
            if (r == word || isSpellingOf(r, word)) return true;
            return prefix > 0 && commonPrefix(r, word) >= std::min(prefix, scalarCount(word));
        });
    };
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Token& t = source[i];
        if (t.digits) continue;
        const std::string previous = i > 0 ? source[i - 1].word : std::string();
        bool fact = false;
        std::size_t prefix = 0;
        if (dateWords().contains(t.word)) {
            // "may" and "march" are months only when written as names, and a
            // greeting's "good morning" is no time.
            const bool ambiguous = t.word == "may" || t.word == "march";
            fact = !(ambiguous && !t.capitalised) && previous != "good";
        } else if (decisionWords().contains(t.word)) {
            fact = true;
            prefix = 5;
        } else if (t.capitalised && !t.sentenceStart && t.word != "i" && scalarCount(t.word) >= 2 &&
                   !nonFactWords().contains(t.word)) {
            fact = true; // a name
        }
        // A word the selection repeats is listed once.
        if (fact && !kept(t.word, prefix) && std::find(dropped.begin(), dropped.end(), t.word) == dropped.end())
            dropped.push_back(t.word);
    }
    return dropped;
}

} // namespace quillotte
