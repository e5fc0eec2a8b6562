#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the Commands page shows, in words: its sections of command rows and
// the emoji names under the emoji row. Plain data; any thread.
struct CommandsPageContent {
    struct Row {
        std::vector<std::string> phrases;
        std::string explanation;
        // A button after the explanation; only the dictionary cue has one.
        std::optional<std::string> linkTitle;
        // The emoji names' disclosure row comes right after this row.
        bool emojiNamesFollow = false;

        // The phrases joined by "  ·  ".
        std::string phraseText() const;
        // The phrases joined by ", or ", then ". " and the explanation.
        std::string accessibilityLabel() const;
        friend bool operator==(const Row&, const Row&) = default;
    };
    struct Section {
        std::string heading;
        std::vector<Row> rows;
        std::optional<std::string> footnote;
        friend bool operator==(const Section&, const Section&) = default;
    };
    struct EmojiGroup {
        std::string title;
        // The names joined by "  ·  ".
        std::string names;
        friend bool operator==(const EmojiGroup&, const EmojiGroup&) = default;
    };

    static constexpr const char* eyebrow = "While you dictate";
    static constexpr const char* title = "Commands";
    static constexpr const char* lede =
        "Say one of these in the middle of a dictation and Quillotte does it instead of writing it down.";
    static constexpr const char* emojiNamesLabel = "Names you can say";
    static constexpr const char* closing =
        "A phrase only counts when it stands on its own. \"Put a comma there\" writes those words; \"comma\" on its "
        "own writes the mark.";

    std::vector<Section> sections;
    std::vector<EmojiGroup> emojiGroups;
    friend bool operator==(const CommandsPageContent&, const CommandsPageContent&) = default;
};

} // namespace quillotte
