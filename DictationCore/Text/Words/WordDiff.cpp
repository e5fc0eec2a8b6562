/*
 * Turns two texts into one list of kept, added and removed words. diff cuts both texts into words,
 * derives a folded key for each, and passes the keys to steps, whose indexes then select the
 * original spellings. That works only while each key list stays parallel to its word list. steps
 * searches forward one edit count at a time, saving a snapshot per round, then walks back through
 * the snapshots and reverses what it collected.
 */
#include "DictationCore/Text/Words/WordDiff.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>

namespace quillotte {
namespace {

// Case and accents folded, U+2019 written as U+0027; NFC, so equal keys are
// equal bytes.
std::string comparisonKey(std::string_view word) {
    std::string folded = comparisonFold(word);
    static constexpr std::string_view rightQuote = "\u2019";
    std::string out;
    out.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size();) {
        // compare clamps its length at the end of the string, so a tail shorter than the quote's
        // three UTF-8 bytes simply fails to match.
        if (folded.compare(i, rightQuote.size(), rightQuote) == 0) {
            out += '\'';
            i += rightQuote.size();
        } else {
            out += folded[i++];
        }
    }
    return out;
}

} // namespace

bool operator==(const WordDiffPiece& a, const WordDiffPiece& b) {
    // The id takes part, so the same word with the same change at another position is a different
    // piece.
    return a.id == b.id && a.change == b.change && canonicallyEqual(a.text, b.text);
}

const WordDiffResult& WordDiffResult::empty() {
    static const WordDiffResult result{};
    return result;
}

std::string_view caseName(const WordDiff::Step& step) { return variantCaseName(step.value); }

std::vector<WordDiff::Step> WordDiff::steps(const std::vector<std::string>& oldInput,
                                            const std::vector<std::string>& newInput) {
    // Keys are equal when canonically equivalent: normalise each once, so the
    // search below can compare bytes.
    const auto normalised = [](const std::vector<std::string>& keys) {
        std::vector<std::string> out;
        out.reserve(keys.size());
        for (const auto& key : keys) out.push_back(nfc(key));
        return out;
    };
    const std::vector<std::string> oldKeys = normalised(oldInput);
    const std::vector<std::string> newKeys = normalised(newInput);
    std::vector<Step> script;
    const auto n = static_cast<std::ptrdiff_t>(oldKeys.size());
    const auto m = static_cast<std::ptrdiff_t>(newKeys.size());
    // With one list empty the script is the other list in order; with both empty it is empty. The
    // search below can then rely on n and m being at least 1.
    if (n == 0) {
        for (std::ptrdiff_t j = 0; j < m; ++j) script.push_back(Step::added(static_cast<std::size_t>(j)));
        return script;
    }
    if (m == 0) {
        for (std::ptrdiff_t i = 0; i < n; ++i) script.push_back(Step::removed(static_cast<std::size_t>(i)));
        return script;
    }

    const std::ptrdiff_t max = n + m;
    // v holds, for each diagonal k = x - y, the furthest x reached so far, where x and y count the
    // old and new words consumed. Diagonals run from -max to max and are shifted by max: with n =
    // 2 and m = 1 there are 7 slots, and k = -3 is slot 0.
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max + 1), 0);
    auto at = [max](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return row[static_cast<std::size_t>(k + max)];
    };
    // Down comes from k + 1 and adds a new word; otherwise the move comes from k - 1 and removes
    // an old one. The strict < sends a tie to the removal. The search and the walk back share this
    // test, because the walk must repeat the very choices the search made. The tests against d
    // come first so that a diagonal beyond the round's edge is not read.
    auto stepsDown = [](auto&& value, std::ptrdiff_t k, std::ptrdiff_t d) {
        return k == -d || (k != d && value(k - 1) < value(k + 1));
    };

    // The walk back at depth d reads only the diagonals -(d+1), -(d-1), ...,
    // d+1 of the V that round d started from, so each snapshot keeps just
    // those d + 2 values: the trace grows with d squared instead of d times
    // the length of both lists, which keeps long, very different texts from
    // exhausting memory.
    std::vector<std::vector<std::ptrdiff_t>> trace;
    auto snapshot = [&](std::ptrdiff_t d) {
        std::vector<std::ptrdiff_t> kept(static_cast<std::size_t>(d + 2), 0);
        for (std::ptrdiff_t j = 0; j <= d + 1; ++j) {
            // For d = 2 the slots 0 to 3 hold the diagonals -3, -1, 1 and 3.
            const std::ptrdiff_t k = -(d + 1) + 2 * j;
            if (k >= -max && k <= max) kept[static_cast<std::size_t>(j)] = at(v, k);
        }
        return kept;
    };

    for (std::ptrdiff_t d = 0; d <= max; ++d) {
        // Saved before the inner loop, since that loop can return and its walk back begins at this
        // round's snapshot.
        trace.push_back(snapshot(d));
        // After d edits only diagonals with the parity of d can be reached. Round d thus writes
        // one parity and reads the other, so a single row can be updated in place.
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            const auto current = [&](std::ptrdiff_t diagonal) { return at(v, diagonal); };
            std::ptrdiff_t x = stepsDown(current, k, d) ? at(v, k + 1) : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            // Equal words cost no edit, so each path follows them as far as they go.
            while (x < n && y < m && oldKeys[static_cast<std::size_t>(x)] == newKeys[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            // Rounds go by rising edit count, so the first path to reach the end is a shortest
            // one. For old {a, b} and new {b}, round 0 stops at (0, 0). In round 1, k = 1 removes
            // a, reaches (1, 0) and follows the match to (2, 1). The walk back yields kept(1, 0)
            // then removed(0), which the reversal puts in reading order.
            if (x >= n && y >= m) {
                // Walk back through the snapshots from the end point.
                x = n;
                y = m;
                for (auto depth = static_cast<std::ptrdiff_t>(trace.size()) - 1; depth >= 0; --depth) {
                    const auto& kept = trace[static_cast<std::size_t>(depth)];
                    const auto value = [&](std::ptrdiff_t diagonal) {
                        // Inverts the slot formula of snapshot.
                        return kept[static_cast<std::size_t>((diagonal + depth + 1) / 2)];
                    };
                    const std::ptrdiff_t diagonal = x - y;
                    const std::ptrdiff_t previous = stepsDown(value, diagonal, depth) ? diagonal + 1 : diagonal - 1;
                    const std::ptrdiff_t previousX = value(previous);
                    const std::ptrdiff_t previousY = previousX - previous;
                    // Undo the matches first: in the forward search they came after the round's
                    // edit.
                    while (x > previousX && y > previousY) {
                        --x;
                        --y;
                        script.push_back(Step::kept(static_cast<std::size_t>(x), static_cast<std::size_t>(y)));
                    }
                    // Round 0 has no edit to undo. Its previous point is (0, -1), so going on
                    // would record an added word that does not exist.
                    if (depth == 0) break;
                    if (x > previousX) {
                        --x;
                        script.push_back(Step::removed(static_cast<std::size_t>(x)));
                    } else {
                        --y;
                        script.push_back(Step::added(static_cast<std::size_t>(y)));
                    }
                }
                std::reverse(script.begin(), script.end());
                return script;
            }
        }
    }
    return script;  // not reached: d = n + m always reaches the end point
}

WordDiffResult WordDiff::diff(std::string_view oldText, std::string_view newText) {
    const std::vector<std::string> oldWords = WordTokenizer::words(oldText);
    const std::vector<std::string> newWords = WordTokenizer::words(newText);
    // Texts without words, such as punctuation only, count as unchanged.
    if (oldWords.empty() && newWords.empty()) return WordDiffResult::empty();

    std::vector<std::string> oldKeys;
    std::vector<std::string> newKeys;
    oldKeys.reserve(oldWords.size());
    newKeys.reserve(newWords.size());
    for (const auto& word : oldWords) oldKeys.push_back(comparisonKey(word));
    for (const auto& word : newWords) newKeys.push_back(comparisonKey(word));

    WordDiffResult result;
    for (const Step& step : steps(oldKeys, newKeys)) {
        const auto id = static_cast<std::int64_t>(result.pieces.size());
        if (const auto* kept = step.getIf<Step::Kept>()) {
            // The new spelling is shown, and a word differing only in case or accents raises
            // neither count.
            result.pieces.push_back({id, newWords[kept->newIndex], WordDiffPiece::Change::kept});
        } else if (const auto* added = step.getIf<Step::Added>()) {
            result.pieces.push_back({id, newWords[added->newIndex], WordDiffPiece::Change::added});
            ++result.addedCount;
        } else if (const auto* removed = step.getIf<Step::Removed>()) {
            result.pieces.push_back({id, oldWords[removed->oldIndex], WordDiffPiece::Change::removed});
            ++result.removedCount;
        }
    }
    return result;
}

WordDiffResult WordDiff::compare(std::string_view oldText, std::string_view newText) { return diff(oldText, newText); }

} // namespace quillotte
