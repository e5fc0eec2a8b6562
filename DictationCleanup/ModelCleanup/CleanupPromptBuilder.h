#pragma once

#include "DictationCleanup/ModelCleanup/CleanupExample.h"
#include "DictationCleanup/ModelCleanup/CleanupPrompt.h"
#include "DictationCleanup/ModelCleanup/CleanupSpeakerProfile.h"
#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"
#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Concurrency/Task.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Turns one transcript and its context into the instructions and the prompt
// a language model is given, within the model's context: the instructions
// are measured once and never shortened; the prompt's optional blocks give
// way in a fixed order (examples from the last, then the speaker profile,
// then the text before the cursor). Pure apart from the awaited counter,
// which is asked one call at a time; any executor.
struct CleanupPromptBuilder {
    struct BudgetError {
        static constexpr std::string_view name = "transcriptTooLong";
        // The last total that did not fit: answer reserve + instructions + prompt.
        std::int64_t measured = 0;
        // The budget it was compared with.
        std::int64_t contextSize = 0;

        static BudgetError transcriptTooLong(std::int64_t measured, std::int64_t contextSize) {
            return {measured, contextSize};
        }
        friend bool operator==(const BudgetError&, const BudgetError&) = default;
    };

    static constexpr long exampleLimit = 4;
    static constexpr std::int64_t maxExampleTokens = 500;
    static constexpr std::int64_t speakerProfileTokenLimit = 120;
    static constexpr std::size_t maxSpellingTerms = 24;
    static constexpr std::size_t maxMishearings = 8;
    static constexpr std::size_t maxTermCharacters = 40;
    static constexpr std::size_t maxTermWords = 4;
    static constexpr std::size_t alreadyWrittenTail = 200;

    static const std::string_view taskSentence;
    static const std::string_view continuationNote;

    // Never fails: counter failures fall back to characters / 4.
    [[nodiscard]] static Task<tl::expected<CleanupPrompt, BudgetError>> build(
        std::string transcript, CleanupContext context, CleanupSpeakerProfile profile,
        std::shared_ptr<CleanupTokenCounting> counter);

    static std::string instructions(const CleanupContext& context);
    static std::string promptText(std::string_view transcript, const std::vector<CleanupExample>& examples,
                                  const CleanupSpeakerProfile& profile,
                                  const std::optional<std::string>& alreadyWritten);

    static std::string rulesBlock(const std::set<std::string, std::less<>>& switchedOff);
    static std::string toneLine(AppCategory category, const std::set<std::string, std::less<>>& switchedOff);
    static std::string punctuationLine(bool addsPunctuation);
    static std::optional<std::string> ownRulesBlock(const std::vector<std::string>& ownRules);
    static std::vector<std::string> spellingTerms(const std::vector<DictionaryRule>& rules);
    static std::vector<CleanupMishearing> promptMishearings(const std::vector<CleanupMishearing>& mishearings);
    static std::optional<std::string> mishearingsBlock(const std::vector<CleanupMishearing>& cleaned);
    static std::optional<std::string> alreadyWrittenBlock(const std::optional<std::string>& alreadyWritten);
    // Letters, marks, digits and " .-_/+#'" only; 1 to 4 words of at most 40
    // characters together, joined by single spaces.
    static std::optional<std::string> promptTerm(std::string_view text);
    // round-down(transcript tokens × 1.3) + 48.
    static std::int64_t answerReserve(std::int64_t transcriptTokens);
};

inline std::string_view caseName(const CleanupPromptBuilder::BudgetError&) { return "transcriptTooLong"; }
inline std::string_view errorDomain(const CleanupPromptBuilder::BudgetError&) {
    return "quillotte.CleanupPromptBuilder.BudgetError";
}
inline long errorCode(const CleanupPromptBuilder::BudgetError&) { return 0; }

} // namespace quillotte
