/*
 * Turns dictation statistics into a short text, either drafted by a language model or assembled
 * from fixed sentences. The generate coroutine checks that the model is available, then makes up
 * to two attempts, each sending the facts as prompt lines and passing the draft through isValid.
 * The fixed sentences are used when there is no usable model or both attempts come to nothing.
 * Validation reduces names and words to the same kind of key, so case and punctuation do not
 * matter when inventedNames compares them.
 */
#include "ZudavavozIze/Voice/YourVoiceGenerator.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace quillotte {
namespace {

// Endings a word may add to an application's key and still count as that name. They are matched
// after nameKey has dropped the apostrophe, so "Slack's" arrives as "slacks" and leaves "s".
constexpr std::array<std::string_view, 7> allowedSuffixes{"s", "es", "ed", "ing", "ly", "re", "d"};

bool isAllowedSuffix(std::string_view rest) {
    return std::find(allowedSuffixes.begin(), allowedSuffixes.end(), rest) != allowedSuffixes.end();
}

// The bands of VoiceSummaryInput::timeOfDay for a present hour.
std::string_view band(std::int64_t hour) {
    // Both ends of each band are included. The remaining hours, 22 to 4, fall through to night.
    if (hour >= 5 && hour <= 11) return "morning";
    if (hour >= 12 && hour <= 16) return "afternoon";
    if (hour >= 17 && hour <= 21) return "evening";
    return "night";
}

// A slash separates words as white space does, so "Slack/Notion" is checked as two names and not
// as the joined key "slacknotion". Other punctuation stays attached to its word.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar scalar = decodeScalarAt(text, i);
        const std::string_view bytes = text.substr(i, scalar.length);
        i += scalar.length;
        if (isWhiteSpace(scalar.scalar) || scalar.scalar == U'/') {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += bytes;
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// "quillotte.LanguageModelError" gives "LanguageModelError".
std::string typeName(const AnyError& error) {
    const std::string& domain = error.domain();
    const std::size_t dot = domain.rfind('.');
    return dot == std::string::npos ? domain : domain.substr(dot + 1);
}

} // namespace

std::string VoiceSummaryInput::timeOfDay() const {
    // This phrase is for the prompt; templateSummary leaves its sentence out when there is no peak
    // hour.
    if (!peakHour) return "no usual time";
    return std::string(band(*peakHour));
}

// The executor is kept by reference, so it must outlive the generator.
YourVoiceGenerator::YourVoiceGenerator(SerialExecutor& executor, std::shared_ptr<VoiceSummaryModel> model)
    : executor_(executor), model_(std::move(model)) {}

// The input is taken by value, so the coroutine owns the facts across its suspensions and can use
// them for the second attempt and the template.
Task<VoiceSummary> YourVoiceGenerator::generate(VoiceSummaryInput input, Date at) {
    co_await hop(executor_);
    bool available = false;
    if (std::shared_ptr<VoiceSummaryModel> model = model_) {
        const bool answer = co_await model->isAvailable();
        available = answer;
    }
    if (!available) {
        log_.info("model unavailable, using the template");
        co_return VoiceSummary{templateSummary(input), false, at};
    }
    // A failed request uses up an attempt just as a rejected draft does. requestDraft logs the
    // first kind, this loop the second.
    for (long attempt = 1; attempt <= 2; ++attempt) {
        std::optional<VoiceSummaryDraft> draft = co_await requestDraft(input);
        if (!draft) continue;
        if (isValid(draft->summary, draft->topAppName, input.appNames))
            co_return VoiceSummary{trimmingWhiteSpaceAndNewlines(draft->summary), true, at};
        log_.notice("summary attempt %{public}ld failed validation", attempt);
    }
    co_return VoiceSummary{templateSummary(input), false, at};
}

Task<std::optional<VoiceSummaryDraft>> YourVoiceGenerator::requestDraft(VoiceSummaryInput input) {
    co_await hop(executor_);
    std::shared_ptr<VoiceSummaryModel> model = model_;
    if (!model) co_return std::nullopt;
    VoiceSummaryRequest request{std::string(instructions), factsPrompt(input), true, true, std::nullopt};
    tl::expected<VoiceSummaryDraft, AnyError> answer = co_await model->respond(std::move(request));
    if (!answer) {
        // Only the last part of the error's domain goes into the public log.
        log_.error("summary generation failed: %{public}s", typeName(answer.error()));
        co_return std::nullopt;
    }
    co_return std::move(*answer);
}

std::string YourVoiceGenerator::factsPrompt(const VoiceSummaryInput& input) {
    std::vector<std::string> lines{"Apps this person dictates into, one per line, with the number of dictations:"};
    // Names and counts are paired by index; a name without a count is listed with 0.
    for (std::size_t i = 0; i < input.appNames.size(); ++i)
        lines.push_back(fmt::format("- {} | {}", input.appNames[i], i < input.appCounts.size() ? input.appCounts[i] : 0));
    lines.emplace_back();
    lines.push_back(fmt::format("Total words dictated: {}", input.totalWords));
    lines.push_back(fmt::format("Dictations: {}", input.dictationCount));
    lines.push_back(fmt::format("Current streak in days: {}", input.currentStreak));
    if (input.medianWordsPerMinute) lines.push_back(fmt::format("Median words per minute: {}", *input.medianWordsPerMinute));
    lines.push_back("Usual time of day: " + input.timeOfDay());
    if (input.mostUsedWord) lines.push_back("Most used word: " + *input.mostUsedWord);
    if (input.mostCorrectedWord) lines.push_back("Most corrected word: " + *input.mostCorrectedWord);
    std::string prompt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) prompt += '\n';
        prompt += lines[i];
    }
    return prompt;
}

bool YourVoiceGenerator::isValid(std::string_view summary, std::string_view topAppName,
                                 const std::vector<std::string>& appNames) {
    // With no applications listed, this is the only check that can reject a draft.
    if (trimmingWhiteSpaceAndNewlines(summary).empty()) return false;
    if (!appNames.empty() && std::none_of(appNames.begin(), appNames.end(), [&](const std::string& name) {
            return canonicallyEqual(name, topAppName);
        }))
        return false;
    if (!inventedNames(summary, appNames).empty()) return false;
    return inventedNames(topAppName, appNames).empty();
}

// "Slack's" becomes "slacks". The final normalization lets composed and decomposed spellings of a
// letter compare equal byte for byte.
std::string YourVoiceGenerator::nameKey(std::string_view name) {
    std::string key;
    for (const std::string& character : characters(lowercased(name)))
        if (isLetter(std::string_view(character)) || isNumber(std::string_view(character))) key += character;
    return nfc(key);
}

// A word is flagged when its key begins with an application's key and continues with something
// other than an allowed ending. With "Slack" listed, "SlackNotion" leaves "notion" and is flagged,
// while "Slacks" leaves "s" and passes.
std::vector<std::string> YourVoiceGenerator::inventedNames(std::string_view text,
                                                           const std::vector<std::string>& appNames) {
    std::vector<std::string> appKeys;
    for (const std::string& name : appNames) {
        std::string key = nameKey(name);
        // Shorter names are not used as prefixes, since they begin many ordinary words: "Mail"
        // would flag "mailbox".
        if (characterCount(key) >= 5) appKeys.push_back(std::move(key));
    }
    std::vector<std::string> flagged;
    if (appKeys.empty()) return flagged;
    for (const std::string& word : splitWords(text)) {
        const std::string key = nameKey(word);
        if (characterCount(key) < 5) continue;
        // An exact match is accepted before the prefix test. With "Notes" and "Notesnook" both
        // listed, "Notesnook" would otherwise be flagged for its "nook".
        if (std::find(appKeys.begin(), appKeys.end(), key) != appKeys.end()) continue;
        for (const std::string& appKey : appKeys) {
            if (!key.starts_with(appKey)) continue;
            const std::string_view rest = std::string_view(key).substr(appKey.size());
            if (!rest.empty() && !isAllowedSuffix(rest)) {
                flagged.push_back(word);
                // One match is enough, so a word is not added again for a second application.
                break;
            }
        }
    }
    return flagged;
}

std::string YourVoiceGenerator::templateSummary(const VoiceSummaryInput& input) {
    std::vector<std::string> sentences;
    // The first name is taken as the most used, so the caller must order the list that way.
    if (!input.appNames.empty()) sentences.push_back("You dictate most into " + input.appNames.front() + ".");
    if (input.peakHour) sentences.push_back("Your usual time is the " + std::string(band(*input.peakHour)) + ".");
    if (input.medianWordsPerMinute)
        sentences.push_back(fmt::format("You speak about {} words a minute.", *input.medianWordsPerMinute));
    // The fallback sentence appears only when there is no most used word and no earlier sentence,
    // so the text is never empty.
    if (input.mostUsedWord)
        sentences.push_back("Your most used word is \"" + *input.mostUsedWord + "\".");
    else if (sentences.empty())
        sentences.push_back("There is not enough here yet to describe how you dictate.");
    std::string text;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (i > 0) text += ' ';
        text += sentences[i];
    }
    return text;
}

} // namespace quillotte
