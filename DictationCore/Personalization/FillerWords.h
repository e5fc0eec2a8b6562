#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The spoken fillers of learning: removing only these is a filler removal,
// not a real deletion. Sets are lower case, built once, immutable.
struct FillerWords {
    static const std::unordered_set<std::string>& words();
    static const std::unordered_set<std::string>& phrases();

    // The words are one filler phrase as a whole, or every word is a single
    // filler (a phrase mixed with other words is judged word by word). An
    // empty list is not.
    static bool isFillerOnly(const std::vector<std::string>& words);
};

} // namespace quillotte
