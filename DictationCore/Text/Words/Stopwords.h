#pragma once

#include <string>
#include <unordered_set>

namespace quillotte {

// Common English words that carry no meaning of their own, left out of the
// insights' most-used words. Membership is exact: callers lower-case first.
struct Stopwords {
    // Built once on first use; immutable and safe to read from any thread.
    static const std::unordered_set<std::string>& words();
};

} // namespace quillotte
