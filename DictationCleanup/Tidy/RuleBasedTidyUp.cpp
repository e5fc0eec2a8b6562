#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

#include "DictationCleanup/Passes/CleanupPostChecks.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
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

// The byte range of the last character that is not a closing mark.
std::optional<ByteRange> lastMarkRange(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::optional<ByteRange> last = lastCharacterRange(rest);
        if (!last) return std::nullopt;
        if (!CleanupText::closingMarks().contains(std::string(last->of(rest)))) return last;
        rest = rest.substr(0, last->begin);
    }
    return std::nullopt;
}

} // namespace

bool RuleBasedTidyUp::isFillerWord(std::string_view normalizedWord) {
    static const std::unordered_set<std::string_view> set{"um", "uh",  "uhm", "erm", "er",  "ah",
                                                          "hmm", "mm", "mhm", "uhh", "umm"};
    return set.contains(normalizedWord);
}

std::string RuleBasedTidyUp::mapWordsPerLine(std::string_view text, const WordPass& pass) {
    std::vector<std::string> out;
    for (const std::string& line : CleanupText::lines(text)) {
        const std::vector<std::string> words = CleanupText::words(line);
        out.push_back(words.empty() ? std::string() : CleanupText::joined(pass(words), " "));
    }
    return CleanupText::joined(out, "\n");
}

std::vector<std::string> RuleBasedTidyUp::removeFillerWords(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < words.size()) {
        if (const auto n = RestartDetection::matchPhrase(tidyFillerPhrases(), words, i)) {
            i += *n;
            continue;
        }
        const std::string& word = words[i];
        if (isFillerWord(CleanupText::normalizedWord(word))) {
            // Keep the filler's clause mark on the word before it, unless
            // that word already ends a clause ("well um." gives "well.").
            const auto mark = CleanupText::trimmedPunctuation(word);
            if (mark && CleanupText::clauseEnders().contains(*mark) && !out.empty() &&
                !CleanupText::endsClause(out.back()))
                out.back() += *mark;
        } else {
            out.push_back(word);
        }
        ++i;
    }
    return out;
}

std::vector<std::string> RuleBasedTidyUp::removeRestartWords(const std::vector<std::string>& words) {
    const std::vector<RestartSpan> spans = RestartDetection::restarts(words);
    if (spans.empty()) return words;
    std::vector<std::string> out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        bool dropped = false;
        for (const RestartSpan& span : spans) dropped = dropped || span.abandoned.contains(k) || span.marker.contains(k);
        if (!dropped) out.push_back(words[k]);
    }
    return out;
}

bool RuleBasedTidyUp::keepsCase(std::string_view word) {
    if (word.empty()) return false;
    if (word.find('/') != std::string_view::npos || word.find('_') != std::string_view::npos) return true;
    const std::vector<std::string> chars = characters(word);
    for (std::size_t i = 1; i < chars.size(); ++i)
        if (isUppercase(chars[i])) return true;
    return chars.front() == "-";
}

std::vector<std::string> RuleBasedTidyUp::fixCasingWords(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    bool sentenceStart = true;
    for (const std::string& original : words) {
        std::string word = original;
        if (sentenceStart && !keepsCase(word)) word = CleanupText::capitalisingFirstLetter(word);
        if (CleanupText::normalizedWord(word) == "i" && characterCount(word) < 3)
            for (char& c : word)
                if (c == 'i') c = 'I';
        sentenceStart = CleanupText::endsSentence(original);
        out.push_back(std::move(word));
    }
    return out;
}

std::string RuleBasedTidyUp::removeFillers(std::string_view text) { return mapWordsPerLine(text, removeFillerWords); }

std::string RuleBasedTidyUp::removeRestarts(std::string_view text) { return mapWordsPerLine(text, removeRestartWords); }

std::string RuleBasedTidyUp::fixCasing(std::string_view text) { return mapWordsPerLine(text, fixCasingWords); }

std::string RuleBasedTidyUp::closeSentence(std::string_view text, AppCategory kind, QuestionMarkRule questionMarkRule) {
    std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    if (trimmed.empty()) return trimmed;
    const std::optional<ByteRange> markRange = lastMarkRange(trimmed);
    if (!markRange) return trimmed;
    const std::string_view mark = markRange->of(trimmed);
    if (CleanupText::sentenceEnders().contains(std::string(mark))) return trimmed;
    // An ellipsis leaves the thought open on purpose.
    if (mark == "\u2026") return trimmed;
    // A final comma, semicolon or colon gives way to the closing mark.
    const bool replacesMark = mark == "," || mark == ";" || mark == ":";
    std::string body = trimmed;
    if (replacesMark) body.erase(markRange->begin, markRange->size());

    const bool question = questionMarkRule == QuestionMarkRule::questionMark ? CleanupPostChecks::opensLikeYesNoQuestion(body)
                                                                              : CleanupPostChecks::isQuestion(body);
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
            if (CleanupText::words(body).size() >= 9) closing = ".";
            break;
        case AppCategory::codeAndTerminal: break;
        }
    }
    if (closing.empty()) return trimmed;
    if (replacesMark) {
        body.insert(markRange->begin, closing);
        return body;
    }
    return trimmed + closing;
}

std::string RuleBasedTidyUp::tidy(std::string_view text, AppCategory kind, const std::vector<DictionaryRule>& rules,
                                  const SpokenCommandOptions& options, QuestionMarkRule questionMarkRule) {
    // Every kind gets the same rule for ill-formed input: U+FFFD in place of
    // each bad subpart, before any pass looks at it.
    std::string current = CleanupPrePass::run(sanitizedUtf8(text), rules, options).textForModel;
    current = mapWordsPerLine(current, removeFillerWords);
    current = mapWordsPerLine(current, removeRestartWords);
    current = DictionaryRules::apply(current, rules);
    current = CleanupText::normalizeSpacing(current);
    if (kind == AppCategory::codeAndTerminal) return TextNormalizer::normalize(current);
    current = mapWordsPerLine(current, fixCasingWords);
    current = closeSentence(current, kind, questionMarkRule);
    return CleanupText::normalizeSpacing(current);
}

std::string RuleBasedTidyUp::tidy(std::string_view text, const CleanupContext& context) {
    return tidy(text, context.appCategory, DictionaryRules::parse(context.dictionaryTerms),
                SpokenCommandOptions::standard(), context.questionMarkRule);
}

} // namespace quillotte
