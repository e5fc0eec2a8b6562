#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Cleanup/QuestionMarkRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Everything a clean-up engine is given with one transcript: the target's
// writing kind and the user's words and rules. An immutable value that may
// cross executors.
struct CleanupContext {
    AppCategory appCategory{};
    // Dictionary words whose spelling the clean-up must keep.
    std::vector<std::string> dictionaryTerms;
    // Token budget for a model clean-up of this transcript.
    std::int64_t tokenBudget = 0;
    std::optional<std::string> targetBundleIdentifier;
    // true: punctuate as a careful writer would; false: keep the dictated punctuation.
    bool addsPunctuation = true;
    std::vector<CleanupMishearing> mishearings;
    // Keys of the built-in rules switched off for this kind.
    std::vector<std::string> disabledBuiltInRules;
    // The user's own rule sentences for this kind.
    std::vector<std::string> ownRules;
    QuestionMarkRule questionMarkRule{};
    // The text before the caret, when it could be read; continued, never repeated.
    std::optional<std::string> alreadyWritten;

    friend bool operator==(const CleanupContext& a, const CleanupContext& b);
};

} // namespace quillotte
