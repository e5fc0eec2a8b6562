/*
 * Turns dictionary terms and recent fixes into one bounded selection grouped by tag. Terms are
 * trimmed, filtered, deduplicated by key and sorted first. Fixes then pass the same filter and are
 * checked against the terms' keys, so a phrase in both lists stays under the general tag. Nothing
 * here sorts the fixes: they keep the order in which they came. The limit is shared out last, once
 * the numbers of usable phrases are known.
 */
#include "DictationCore/Personalization/ContextualStringSelector.h"

#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Collation.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

struct RankedTerm {
    BiasTerm term;
    bool isShort = false;
};

} // namespace

bool operator==(const BiasTerm& a, const BiasTerm& b) {
    return canonicallyEqual(a.text, b.text) && a.isStarred == b.isStarred && a.usageCount == b.usageCount;
}

const ContextualStringSelection& ContextualStringSelection::empty() {
    static const ContextualStringSelection selection;
    return selection;
}

std::int64_t ContextualStringSelection::stringCount() const {
    std::int64_t count = 0;
    for (const auto& [tag, strings] : tagged) count += static_cast<std::int64_t>(strings.size());
    return count;
}

bool operator==(const ContextualStringSelection& a, const ContextualStringSelection& b) {
    if (a.droppedCount != b.droppedCount || a.tagged.size() != b.tagged.size()) return false;
    // Both maps are ordered by tag and have the same size here, so walking them in step pairs
    // equal tags and cannot run past the end of b.
    for (auto i = a.tagged.begin(), j = b.tagged.begin(); i != a.tagged.end(); ++i, ++j)
        if (i->first != j->first || !canonicallyEqualList(i->second, j->second)) return false;
    return true;
}

bool ContextualStringSelector::isUsable(std::string_view trimmed) {
    if (trimmed.empty()) return false;
    if (trimmed.find('@') != std::string_view::npos || trimmed.find("://") != std::string_view::npos) return false;
    if (lowercased(trimmed).starts_with("www.")) return false;
    // Texts with an empty key would all count as duplicates of one another.
    return !personalizationKey(trimmed).empty();
}

// Tests the same four criteria as the sort in rankTerms, which works on a stored word-count class;
// a change to the order belongs in both.
bool ContextualStringSelector::ranksBefore(const BiasTerm& a, const BiasTerm& b) {
    if (a.isStarred != b.isStarred) return a.isStarred;
    const bool aShort = WordTokenizer::words(a.text).size() < 3;
    const bool bShort = WordTokenizer::words(b.text).size() < 3;
    if (aShort != bShort) return aShort;
    if (a.usageCount != b.usageCount) return a.usageCount > b.usageCount;
    return localizedCaseInsensitiveCompare(a.text, b.text) < 0;
}

std::vector<std::string> ContextualStringSelector::rankTerms(const std::vector<BiasTerm>& terms) {
    std::vector<RankedTerm> kept;
    std::unordered_set<std::string> seen;
    for (const auto& term : terms) {
        std::string trimmed = trimmingWhiteSpaceAndNewlines(term.text);
        if (!isUsable(trimmed)) continue;
        // The first term of a key wins, even if a later duplicate is starred or used more, so the
        // input order matters.
        if (!seen.insert(personalizationKey(trimmed)).second) continue;
        const bool isShort = WordTokenizer::words(trimmed).size() < 3;
        kept.push_back({BiasTerm{std::move(trimmed), term.isStarred, term.usageCount}, isShort});
    }
    // The word-count class is computed once per term rather than per comparison.
    std::stable_sort(kept.begin(), kept.end(), [](const RankedTerm& a, const RankedTerm& b) {
        if (a.term.isStarred != b.term.isStarred) return a.term.isStarred;
        if (a.isShort != b.isShort) return a.isShort;
        if (a.term.usageCount != b.term.usageCount) return a.term.usageCount > b.term.usageCount;
        // Terms that tie here as well keep their input order, because the sort is stable.
        return localizedCaseInsensitiveCompare(a.term.text, b.term.text) < 0;
    });
    std::vector<std::string> out;
    out.reserve(kept.size());
    for (auto& k : kept) out.push_back(std::move(k.term.text));
    return out;
}

ContextualStringSelection ContextualStringSelector::select(const std::vector<BiasTerm>& terms,
                                                           const std::vector<std::string>& recentFixes,
                                                           std::int64_t stringLimit, std::int64_t recentFixLimit) {
    ContextualStringSelection selection;
    if (stringLimit < 1) {
        selection.droppedCount = static_cast<std::int64_t>(terms.size() + recentFixes.size());
        return selection;
    }
    const std::vector<std::string> ranked = rankTerms(terms);
    std::unordered_set<std::string> seen;
    // Seeded with the terms' keys, so a fix that repeats a term takes no second place.
    for (const auto& text : ranked) seen.insert(personalizationKey(text));

    std::vector<std::string> fixes;
    for (const auto& fix : recentFixes) {
        std::string trimmed = trimmingWhiteSpaceAndNewlines(fix);
        if (!isUsable(trimmed)) continue;
        if (!seen.insert(personalizationKey(trimmed)).second) continue;
        fixes.push_back(std::move(trimmed));
    }

    // Fixes reserve their share before the terms. With a limit of 100, a fix limit of 25, 80 terms
    // and 40 fixes, f is 25 and g is 75, and 5 terms and 15 fixes are dropped.
    const auto rankedCount = static_cast<std::int64_t>(ranked.size());
    const auto fixCount = static_cast<std::int64_t>(fixes.size());
    // A negative fix limit counts as 0: a negative share would take more than the limit and a negative list length.
    std::int64_t f = std::min({stringLimit, std::max<std::int64_t>(recentFixLimit, 0), fixCount});
    const std::int64_t g = std::min(stringLimit - f, rankedCount);
    const std::int64_t rest = stringLimit - f - g;
    // With only 30 terms and 40 fixes, 45 places are left after f = 25 and g = 30; the 15
    // remaining fixes take their places and f becomes 40.
    if (rest > 0) f += std::min(rest, fixCount - f);

    if (g > 0) selection.tagged[std::string(ContextualStringTag::general)].assign(ranked.begin(), ranked.begin() + g);
    if (f > 0) selection.tagged[std::string(ContextualStringTag::recentFixes)].assign(fixes.begin(), fixes.begin() + f);
    selection.droppedCount = std::max<std::int64_t>(0, (rankedCount - g) + (fixCount - f));
    return selection;
}

} // namespace quillotte

// Equality compares the texts canonically, so the hash must be canonical too, or equal terms could
// land in different buckets.
std::size_t std::hash<quillotte::BiasTerm>::operator()(const quillotte::BiasTerm& t) const noexcept {
    return quillotte::Hasher()
        .combineHash(quillotte::canonicalHash(t.text))
        .combine(t.isStarred)
        .combine(t.usageCount)
        .finalize();
}
