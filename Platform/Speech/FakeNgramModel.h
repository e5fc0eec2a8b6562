#pragma once

#include "Platform/Speech/NgramModel.h"

#include <map>
#include <string>
#include <vector>

namespace quillotte::platform {

// The n-gram model of tests: the probabilities the test sets, looked up by
// the word and the two words before it (an empty history word matches any),
// else `otherwise` for a known word. Words never set are unknown.
class FakeNgramModel final : public NgramModel {
public:
    // log10 P(word | before2 before1).
    void set(std::string before2, std::string before1, std::string word, double log10Probability);
    double otherwise = -5;

    std::optional<double> log10Probability(std::string_view word,
                                           std::span<const std::string_view> history) const override;

private:
    std::map<std::vector<std::string>, double, std::less<>> table_;
    std::map<std::string, bool, std::less<>> known_;
};

} // namespace quillotte::platform
