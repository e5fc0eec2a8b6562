/*
 * Fills an edit-distance table over the two word lists, then walks it from the far corner back to
 * the origin to read off the operations. The counting method tallies such a script by kind.
 */
#include "DictationCore/Personalization/WordAlignment.h"

#include "DictationCore/Text/Normalization.h"

#include <algorithm>

namespace quillotte {

std::vector<WordAlignment::Operation> WordAlignment::align(const std::vector<std::string>& before,
                                                           const std::vector<std::string>& after) {
    using Op = Operation;
    const std::size_t n = before.size();
    const std::size_t m = after.size();
    std::vector<Op> ops;
    if (n == 0) {
        for (std::size_t j = 0; j < m; ++j) ops.push_back(Op::insertion(static_cast<std::int64_t>(j)));
        return ops;
    }
    if (m == 0) {
        for (std::size_t i = 0; i < n; ++i) ops.push_back(Op::deletion(static_cast<std::int64_t>(i)));
        return ops;
    }

    // Each word is normalised once up front, so the comparisons below can use plain string
    // equality and still match canonically equivalent spellings.
    std::vector<std::string> b;
    std::vector<std::string> a;
    b.reserve(n);
    a.reserve(m);
    for (const auto& w : before) b.push_back(nfc(w));
    for (const auto& w : after) a.push_back(nfc(w));

    // The table is stored row by row. Cell (i, j) holds the fewest edits that turn the first i old
    // words into the first j new ones, so row 0 and column 0 count pure insertions and deletions.
    const std::size_t width = m + 1;
    std::vector<std::int64_t> d((n + 1) * width);
    auto at = [&](std::size_t i, std::size_t j) -> std::int64_t& { return d[i * width + j]; };
    for (std::size_t j = 0; j <= m; ++j) at(0, j) = static_cast<std::int64_t>(j);
    for (std::size_t i = 0; i <= n; ++i) at(i, 0) = static_cast<std::int64_t>(i);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            at(i, j) = b[i - 1] == a[j - 1] ? at(i - 1, j - 1)
                                            : 1 + std::min({at(i - 1, j - 1), at(i - 1, j), at(i, j - 1)});

    std::size_t i = n;
    std::size_t j = m;
    // The order of the branches decides ties. For {a, b} against {b} the corner cell is 1: b pairs
    // with b, then a is deleted.
    while (i > 0 || j > 0) {
        const auto bi = static_cast<std::int64_t>(i) - 1;
        const auto aj = static_cast<std::int64_t>(j) - 1;
        if (i > 0 && j > 0 && b[i - 1] == a[j - 1] && at(i, j) == at(i - 1, j - 1)) {
            ops.push_back(Op::equal(bi, aj));
            --i;
            --j;
        } else if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + 1) {
            ops.push_back(Op::substitute(bi, aj));
            --i;
            --j;
        } else if (i > 0 && (j == 0 || at(i, j) == at(i - 1, j) + 1)) {
            ops.push_back(Op::deletion(bi));
            --i;
        } else {
            // Reached when no old words remain or when only the left neighbour explains the cost.
            ops.push_back(Op::insertion(aj));
            --j;
        }
    }
    // The walk collects operations from last to first.
    std::reverse(ops.begin(), ops.end());
    return ops;
}

WordAlignment::Counts WordAlignment::counts(const std::vector<Operation>& operations) {
    Counts c;
    for (const auto& op : operations) {
        if (op.is<Operation::Equal>())
            ++c.equal;
        else if (op.is<Operation::Substitute>())
            ++c.substitutions;
        else if (op.is<Operation::Delete>())
            ++c.deletions;
        else
            ++c.insertions;
    }
    return c;
}

} // namespace quillotte
