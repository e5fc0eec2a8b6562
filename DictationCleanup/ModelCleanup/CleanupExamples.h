#pragma once

#include "DictationCleanup/ModelCleanup/CleanupExample.h"
#include "DictationCleanup/ModelCleanup/CleanupFeature.h"
#include "DictationCore/Cleanup/AppCategory.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The built-in few-shot examples and the choice of the few that suit one
// transcript, most important first (the prompt builder drops from the end).
// Pure; any thread; the tables are built on first use.
struct CleanupExamples {
    static const std::vector<CleanupExample>& catalogue();
    static const std::vector<CleanupExample>& continuationExamples();
    static const std::unordered_set<std::string>& numberWords();
    static const std::unordered_set<std::string>& instructionVerbs();

    static std::unordered_set<CleanupFeature> detectFeatures(std::string_view transcript, AppCategory category);
    // At most `limit` examples: the matching ones by priority (the
    // continuation examples right after a question one), then the catalogue
    // from the top.
    static std::vector<CleanupExample> select(std::string_view transcript, AppCategory category, long limit,
                                              bool continuesSentence);
    // The examples block of the prompt; empty for no example.
    static std::string render(const std::vector<CleanupExample>& examples);
    static bool hasAdjacentRepeat(const std::vector<std::string>& words);
    static std::vector<CleanupExample> sortByPriority(std::vector<CleanupExample> examples);
};

} // namespace quillotte
