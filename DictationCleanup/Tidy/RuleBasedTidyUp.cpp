#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"
#include "DictationCore/Text/Words/TextNormalizer.h"

#include <unordered_set>

namespace quillotte {
namespace {

const std::vector<RestartDetection::Phrase>& tidyFillerPhrases() {
    static const std::vector<RestartDetection::Phrase> phrases{{"you", "know"}};
    return phrases;
}

bool isAbbreviation(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"a.m", "p.m", "e.g", "i.e", "etc",
                                                          "vs",  "mr",  "mrs", "ms",  "dr"};
    return set.contains(key);
}

// The recogniser here (pocketsphinx) writes every word in lower case, where
// the Mac's writes "I'm", days, months and titles with their capitals; the
// casing step gives those back, since nothing else would.
// "I" in its contractions.
bool isContractedI(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"i'm",      "i'll",      "i've",      "i'd",
                                                          "i\u2019m", "i\u2019ll", "i\u2019ve", "i\u2019d"};
    return set.contains(key);
}

// Words written with a capital wherever they stand: names of days and
// months, and titles before a name.
bool isAlwaysCapitalised(std::string_view key) {
    static const std::unordered_set<std::string_view> set{
        "monday",  "tuesday",  "wednesday",  "thursday",  "friday",    "saturday", "sunday",
        "mondays", "tuesdays", "wednesdays", "thursdays", "fridays",   "saturdays", "sundays",
        "january", "february", "april",      "june",      "july",      "august",   "september",
        "october", "november", "december",   "mr",        "mrs",       "ms",       "dr"};
    return set.contains(key);
}

// "may" and "march" are more often a verb; after these they are the month
// ("in May", "until March", "last May").
bool opensMonthName(std::string_view key) {
    static const std::unordered_set<std::string_view> set{"in",    "since", "until", "till", "from", "during",
                                                          "early", "late",  "mid",   "next", "last", "of",
                                                          "for",   "by"};
    return set.contains(key);
}

std::string sentenceText(const CleanupLine& line, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) {
        if (k > from) out += ' ';
        out += line[k].text;
    }
    return out;
}

// Whether the words from..to of the line, their last mark left out, open
// like a question: a question word or an auxiliary verb and its subject.
bool opensQuestion(const CleanupLine& line, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    const std::string sentence = sentenceText(line, from, to - 1) + " " + line[to - 1].key;
    return CleanupPostChecks::opensLikeYesNoQuestion(sentence) || CleanupPostChecks::isQuestion(sentence);
}

// Where the mark that CleanupText::finalMark finds starts in the word.
std::size_t finalMarkOffset(const std::string& text, std::string_view mark) {
    return static_cast<std::size_t>(mark.data() - text.data());
}

bool isOnlySnippets(const CleanupLines& lines) {
    for (const CleanupLine& line : lines.lines)
        for (const CleanupWord& word : line)
            if (!SnippetMatcher::isPlaceholderToken(CleanupText::trimmingPunctuation(word.text))) return false;
    return true;
}

} // namespace

bool RuleBasedTidyUp::isFillerWord(std::string_view normalizedWord) {
    static const std::unordered_set<std::string_view> set{"um", "uh",  "uhm", "erm", "er",  "ah",
                                                          "hmm", "mm", "mhm", "uhh", "umm"};
    return set.contains(normalizedWord);
}

// A full stop after "p.m." or "Dr." ends no sentence; taken as one, the
// casing would put a wrong capital on the speaker's next word.
bool RuleBasedTidyUp::endsSentence(const CleanupWord& word) {
    const std::string_view mark = CleanupText::finalMark(word.text);
    if (!CleanupText::isSentenceEnder(mark)) return false;
    return mark != "." || !isAbbreviation(word.key);
}

std::string RuleBasedTidyUp::mapWordsPerLine(std::string_view text, const WordPass& pass) {
    CleanupLines lines = CleanupLines::of(text);
    mapWordsPerLine(lines, pass);
    return lines.text();
}

void RuleBasedTidyUp::mapWordsPerLine(CleanupLines& lines, const WordPass& pass) {
    for (CleanupLine& line : lines.lines)
        if (!line.empty()) line = pass(std::move(line));
}

CleanupLine RuleBasedTidyUp::removeFillerWords(CleanupLine words) {
    // The phrases are found on the words as they stand, before any moves.
    std::vector<bool> inPhrase(words.size(), false);
    for (std::size_t i = 0; i < words.size();) {
        const auto n = RestartDetection::matchPhrase(tidyFillerPhrases(), words, i);
        if (!n || RestartDetection::phraseBelongsToSentence(words, i, *n)) {
            ++i;
            continue;
        }
        for (std::size_t k = 0; k < *n; ++k) inPhrase[i + k] = true;
        i += *n;
    }
    CleanupLine out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (inPhrase[i]) continue;
        CleanupWord& word = words[i];
        if (isFillerWord(word.key)) {
            // Keep the filler's clause mark on the word before it, unless
            // that word already ends a clause ("well um." gives "well.").
            const std::string_view mark = CleanupText::finalMark(word.text);
            if (CleanupText::isClauseEnder(mark) && !out.empty() && !CleanupText::endsClause(out.back().text))
                out.back().appendMark(mark);
        } else {
            out.push_back(std::move(word));
        }
    }
    return out;
}

CleanupLine RuleBasedTidyUp::removeRestartWords(CleanupLine words) {
    const std::vector<RestartSpan> spans = RestartDetection::restarts(words);
    if (spans.empty()) return words;
    // Spans may overlap; a running count of open spans marks what goes.
    std::vector<int> opened(words.size() + 1, 0);
    const auto cover = [&](WordRange range) {
        if (range.lower >= range.upper) return;
        ++opened[std::min(range.lower, words.size())];
        --opened[std::min(range.upper, words.size())];
    };
    for (const RestartSpan& span : spans) {
        cover(span.abandoned);
        cover(span.marker);
    }
    CleanupLine out;
    out.reserve(words.size());
    int depth = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        depth += opened[k];
        if (depth == 0) out.push_back(std::move(words[k]));
    }
    return out;
}

bool RuleBasedTidyUp::keepsCase(std::string_view word) {
    if (word.empty()) return false;
    if (word.find('/') != std::string_view::npos || word.find('_') != std::string_view::npos) return true;
    if (isAscii(word)) {
        for (std::size_t i = 1; i < word.size(); ++i)
            if (word[i] >= 'A' && word[i] <= 'Z') return true;
        return word.front() == '-';
    }
    const std::vector<std::string> chars = characters(word);
    for (std::size_t i = 1; i < chars.size(); ++i)
        if (isUppercase(chars[i])) return true;
    return chars.front() == "-";
}

CleanupLine RuleBasedTidyUp::fixCasingWords(CleanupLine words) {
    bool sentenceStart = true;
    for (std::size_t k = 0; k < words.size(); ++k) {
        CleanupWord& word = words[k];
        const bool endsHere = endsSentence(word);
        if (sentenceStart && !keepsCase(word.text)) {
            std::string capitalised = CleanupText::capitalisingFirstLetter(word.text);
            if (capitalised != word.text) word.rewrite(std::move(capitalised));
        }
        if (word.key == "i" && characterCount(word.text) < 3) {
            for (char& c : word.text)
                if (c == 'i') c = 'I';
        } else if (isContractedI(word.key) || isAlwaysCapitalised(word.key) ||
                   ((word.key == "may" || word.key == "march") && k > 0 && opensMonthName(words[k - 1].key) &&
                    !CleanupText::endsClause(words[k - 1].text))) {
            word.text = CleanupText::capitalisingFirstLetter(word.text);
        }
        sentenceStart = endsHere;
    }
    return words;
}

void RuleBasedTidyUp::closeLines(CleanupLines& lines, AppCategory kind, QuestionMarkRule questionMarkRule) {
    lines.normalizeBlankLines();
    if (lines.lines.empty()) return;

    // Sentences start at each line and after each word that ends one. The
    // recogniser here writes no question marks (the Mac's does), so a spoken
    // full stop after a question becomes one.
    std::size_t lastStart = 0;
    for (std::size_t l = 0; l < lines.lines.size(); ++l) {
        CleanupLine& line = lines.lines[l];
        std::size_t start = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            CleanupWord& word = line[k];
            if (!endsSentence(word)) continue;
            const std::string_view mark = CleanupText::finalMark(word.text);
            if (mark == "." && questionMarkRule == QuestionMarkRule::openingWord && opensQuestion(line, start, k + 1))
                word.text[finalMarkOffset(word.text, mark)] = '?';
            start = k + 1;
        }
        lastStart = start;
    }
    // A question and a statement after its comma ("can you send it, we need
    // it today"): the question mark goes on the question, in place of the
    // comma, and the statement is closed as one, as the Mac's recogniser
    // would have marked it and this one (pocketsphinx) cannot.
    if (questionMarkRule == QuestionMarkRule::openingWord) {
        CleanupLine& line = lines.lines.back();
        static const std::unordered_set<std::string_view> statementSubjects{"i", "we", "they", "he", "she"};
        for (std::size_t k = lastStart; k + 2 < line.size(); ++k) {
            const std::string_view comma = CleanupText::finalMark(line[k].text);
            if (comma != ",") continue;
            const std::string& subject = line[k + 1].key;
            if ((!statementSubjects.contains(subject) && !CleanupText::isContractedSubject(subject)) ||
                !opensQuestion(line, lastStart, k + 1))
                break;
            line[k].text[finalMarkOffset(line[k].text, comma)] = '?';
            line[k + 1].rewrite(CleanupText::capitalisingFirstLetter(line[k + 1].text));
            lastStart = k + 1;
            break;
        }
    }

    CleanupLine& last = lines.lines.back();
    CleanupWord& lastWord = last.back();
    const std::string_view mark = CleanupText::finalMark(lastWord.text);
    if (mark.empty() || CleanupText::isSentenceEnder(mark)) return;
    // An ellipsis leaves the thought open on purpose.
    if (mark == "\u2026") return;
    // A dictation that is only a snippet is inserted as the snippet reads: a
    // mark after it would change the saved text (an address, a link).
    if (isOnlySnippets(lines)) return;
    // A final comma, semicolon or colon gives way to the closing mark.
    const bool replacesMark = mark == "," || mark == ";" || mark == ":";
    const std::size_t markOffset = finalMarkOffset(lastWord.text, mark);
    std::string body = sentenceText(last, lastStart, last.size());
    std::size_t wordCount = lines.wordCount();
    if (replacesMark) {
        body.erase(body.size() - (lastWord.text.size() - markOffset), 1);
        if (lastWord.text == mark) --wordCount;
    }

    // The last sentence decides: judged on the whole text, a question
    // before a statement ("can you come. i will cook") would put the
    // question mark on the statement. A yes-or-no question after its last
    // comma ("just checking in, did you get it") and, with the opening-word
    // rule, "is it", "does this" (which its subject list leaves out) count
    // too: this recogniser marks no question itself.
    bool question = CleanupPostChecks::opensLikeYesNoQuestion(body) ||
                    (questionMarkRule == QuestionMarkRule::openingWord && CleanupPostChecks::isQuestion(body));
    for (std::size_t k = last.size() - 1; !question && k-- > lastStart;) {
        if (!CleanupText::endsClause(last[k].text)) continue;
        std::string clause = sentenceText(last, k + 1, last.size());
        if (replacesMark) clause.erase(clause.size() - (lastWord.text.size() - markOffset), 1);
        question = CleanupPostChecks::opensLikeYesNoQuestion(clause);
        break;
    }
    std::string closing;
    if (question) {
        closing = "?";
    } else {
        switch (kind) {
        case AppCategory::aiPrompt:
        case AppCategory::email:
        case AppCategory::prose: closing = "."; break;
        case AppCategory::workChat:
        case AppCategory::personalChat:
            if (wordCount >= 9) closing = ".";
            break;
        case AppCategory::codeAndTerminal: break;
        }
    }
    if (closing.empty()) return;
    if (replacesMark) {
        lastWord.text.replace(markOffset, 1, closing);
    } else {
        lastWord.text += closing;
    }
}

std::string RuleBasedTidyUp::removeFillers(std::string_view text) { return mapWordsPerLine(text, removeFillerWords); }

std::string RuleBasedTidyUp::removeRestarts(std::string_view text) { return mapWordsPerLine(text, removeRestartWords); }

std::string RuleBasedTidyUp::fixCasing(std::string_view text) { return mapWordsPerLine(text, fixCasingWords); }

std::string RuleBasedTidyUp::closeSentence(std::string_view text, AppCategory kind, QuestionMarkRule questionMarkRule) {
    CleanupLines lines = CleanupLines::of(text);
    closeLines(lines, kind, questionMarkRule);
    return lines.text();
}

std::string RuleBasedTidyUp::tidy(std::string_view text, AppCategory kind, const std::vector<DictionaryRule>& rules,
                                  const SpokenCommandOptions& options, QuestionMarkRule questionMarkRule) {
    // Every kind gets the same rule for ill-formed input: U+FFFD in place of
    // each bad subpart, before any pass looks at it.
    CleanupLines lines = CleanupPrePass::textPasses(sanitizedUtf8(text), rules, options).lines;
    mapWordsPerLine(lines, removeFillerWords);
    mapWordsPerLine(lines, removeRestartWords);
    DictionaryRules::applyToLines(lines, rules);
    lines.normalizeBlankLines();
    if (kind == AppCategory::codeAndTerminal) return TextNormalizer::normalize(lines.text());
    mapWordsPerLine(lines, fixCasingWords);
    closeLines(lines, kind, questionMarkRule);
    return lines.text();
}

std::string RuleBasedTidyUp::tidy(std::string_view text, const CleanupContext& context) {
    return tidy(text, context.appCategory, DictionaryRules::parse(context.dictionaryTerms),
                SpokenCommandOptions::standard(), context.questionMarkRule);
}

} // namespace quillotte
