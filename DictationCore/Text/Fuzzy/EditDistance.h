#pragma once

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

// Levenshtein distance with an optional limit past which the work stops.
// Strings are compared character by character (grapheme clusters, canonically
// equivalent characters equal), with no case or accent folding.
//
// With a limit, the result is exact when the distance is at most the limit and
// above the limit otherwise (limit + 1 when the work stopped early, else the
// exact distance): compare it with the limit. Pure; safe on any thread.
struct EditDistance {
    static constexpr int noLimit = std::numeric_limits<int>::max();

    template <class T>
    static int bounded(const std::vector<T>& a, const std::vector<T>& b, int limit = noLimit);

    static int between(std::string_view a, std::string_view b, int limit = noLimit);
    static bool isWithin(int limit, std::string_view a, std::string_view b);

    // Edits a fuzzy match allows for a word of `length` characters.
    static int tolerance(int length);
};

template <class T>
int EditDistance::bounded(const std::vector<T>& a, const std::vector<T>& b, int limit) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    const bool limited = limit != noLimit;
    if (n == 0) return limited ? std::min(limit + 1, m) : m;
    if (m == 0) return limited ? std::min(limit + 1, n) : n;
    if (limited && limit < std::abs(n - m)) return limit + 1;

    std::vector<int> previous(static_cast<std::size_t>(m) + 1);
    std::vector<int> current(static_cast<std::size_t>(m) + 1);
    for (int j = 0; j <= m; ++j) previous[static_cast<std::size_t>(j)] = j;

    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowMinimum = i;
        for (int j = 0; j < m; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const int cost = a[static_cast<std::size_t>(i - 1)] == b[uj] ? 0 : 1;
            const int value = std::min({previous[uj] + cost, previous[uj + 1] + 1, current[uj] + 1});
            current[uj + 1] = value;
            rowMinimum = std::min(rowMinimum, value);
        }
        if (limited && limit < rowMinimum) return limit + 1;
        if (i == n) return current[static_cast<std::size_t>(m)];
        std::swap(previous, current);
    }
    return 0;  // not reached
}

} // namespace quillotte
