#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// One dictionary term offered as a bias phrase.
struct BiasTerm {
    std::string text;
    bool isStarred = false;
    std::int64_t usageCount = 0;

    friend bool operator==(const BiasTerm& a, const BiasTerm& b);
};

// The tags under which bias phrases are grouped for the speech engine.
namespace ContextualStringTag {
inline constexpr std::string_view general = "general";
inline constexpr std::string_view recentFixes = "recent-fixes";
} // namespace ContextualStringTag

// The chosen bias phrases per tag, each list in priority order; a tag with no
// phrase is absent.
struct ContextualStringSelection {
    std::map<std::string, std::vector<std::string>> tagged;
    // Usable phrases that did not fit the limit.
    std::int64_t droppedCount = 0;

    static const ContextualStringSelection& empty();
    std::int64_t stringCount() const;

    friend bool operator==(const ContextualStringSelection& a, const ContextualStringSelection& b);
};

// Chooses the bounded set of bias phrases for the recognisers from the
// dictionary and the recent corrections: ranked, without duplicates under
// personalizationKey, without addresses and empty entries. Pure; safe on any
// thread.
struct ContextualStringSelector {
    static constexpr std::int64_t stringLimit = 100;
    static constexpr std::int64_t recentFixLimit = 25;

    // Up to `stringLimit` phrases, of which up to `recentFixLimit` are
    // reserved for fixes; room the terms leave goes to further fixes.
    static ContextualStringSelection select(const std::vector<BiasTerm>& terms,
                                            const std::vector<std::string>& recentFixes,
                                            std::int64_t stringLimit, std::int64_t recentFixLimit);

    // The usable terms' trimmed texts, first of each key kept, ranked.
    static std::vector<std::string> rankTerms(const std::vector<BiasTerm>& terms);

    // Starred first; then fewer than 3 words before 3 or more; then higher
    // usage; then by the user's locale, ignoring case.
    static bool ranksBefore(const BiasTerm& a, const BiasTerm& b);

    // Not empty, with a non-empty key, no "@" or "://", not starting "www.".
    // The text must be trimmed already.
    static bool isUsable(std::string_view trimmed);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::BiasTerm> {
    std::size_t operator()(const quillotte::BiasTerm& t) const noexcept;
};
