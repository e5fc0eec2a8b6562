#pragma once

#include "DictationCleanup/ModelCleanup/CleanupFixture.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

// The built-in evaluation set of the clean-up engines: 46 invented,
// hand-written cases, F01 to F46. Built once on first use.
struct CleanupFixtures {
    static const std::vector<CleanupFixture>& all();
    static std::string_view note();
    // The cases whose category begins with "question-copy".
    static std::vector<CleanupFixture> questionCopies();
    static std::optional<CleanupFixture> fixture(std::string_view id);
};

} // namespace quillotte
