#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillotte {

// The emoji a user can dictate by name ("heart emoji"), in titled groups for
// the commands page. Fixed data, built once on first use; safe to read from
// any thread.
struct EmojiVocabulary {
    struct EmojiGroup {
        std::string title;
        // Lower case, words separated by single spaces, in display order.
        std::vector<std::string> names;

        // Titles are unique, so they identify a group in lists.
        const std::string& id() const { return title; }
        friend bool operator==(const EmojiGroup& a, const EmojiGroup& b);
    };

    static const std::vector<EmojiGroup>& groups();

    // Spoken name to emoji text; names are stored exactly as listed.
    static const std::unordered_map<std::string, std::string>& byName();

    // Lower-cases the name and looks it up exactly: no trimming, no plural
    // folding, no collapsing of inner spaces.
    static std::optional<std::string> emoji(std::string_view name);
};

} // namespace quillotte
