/*
 * Answers n-gram queries from a table matched by exact words, trying shorter histories until an
 * entry fits.
 */
#include "Platform/Speech/FakeNgramModel.h"

namespace quillotte::platform {

void FakeNgramModel::set(std::string before2, std::string before1, std::string word, double log10Probability) {
    // Must come before the next statement, which moves `word` away.
    known_[word] = true;
    table_[{std::move(before2), std::move(before1), std::move(word)}] = log10Probability;
}

std::optional<double> FakeNgramModel::log10Probability(std::string_view word,
                                                       std::span<const std::string_view> history) const {
    if (!known_.contains(word)) return std::nullopt;
    const std::string w(word);
    const std::string b1 = history.empty() ? std::string() : std::string(history.back());
    const std::string b2 = history.size() < 2 ? std::string() : std::string(history[history.size() - 2]);
    // Longest context first: for history "a b" and word "c" the keys are (a, b, c), (empty, b, c),
    // (empty, empty, c).
    for (const auto& key :
         {std::vector{b2, b1, w}, std::vector{std::string(), b1, w}, std::vector{std::string(), std::string(), w}})
        if (const auto found = table_.find(key); found != table_.end()) return found->second;
    return otherwise;
}

} // namespace quillotte::platform
