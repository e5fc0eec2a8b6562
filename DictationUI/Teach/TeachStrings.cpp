/*
 * Turns a key into its dotted raw name, looks that up in a fixed table and, for formats, passes
 * the text on to be filled with integers.
 */
#include "DictationUI/Teach/TeachStrings.h"

#include "DictationUI/Kit/Placeholders.h"

#include <map>
#include <vector>

namespace quillotte {

namespace {
const std::map<std::string, std::string, std::less<>>& table() {
    // Built once, on the first call. The transparent std::less<> lets find() take a string_view
    // without building a string.
    static const std::map<std::string, std::string, std::less<>> texts{
        {"score.card.caption", "of %d sounds"},
        {"score.card.facts", "%d of %d levels \u00B7 %d words added \u00B7 %d pairs fixed"},
        {"score.a11y.card", "Voice score card. %d of %d sounds heard, %d of %d levels done, %d words, %d pairs."},
    };
    return texts;
}
} // namespace

std::string_view TeachStrings::rawValue(Key key) {
    switch (key) {
    case Key::scoreCardCaption: return "score.card.caption";
    case Key::scoreCardFacts: return "score.card.facts";
    case Key::scoreAccessibilityCard: return "score.a11y.card";
    }
    return {};
}

std::string TeachStrings::text(std::string_view rawKey) {
    const auto it = table().find(rawKey);
    return it == table().end() ? std::string(rawKey) : it->second;
}

std::string TeachStrings::text(Key key) { return text(rawValue(key)); }

// Values go in the order of the placeholders: for scoreCardFacts, {3, 60, 12, 4} reads as 3 of 60
// levels, 12 words, 4 pairs.
std::string TeachStrings::format(Key key, std::initializer_list<std::int64_t> values) {
    const std::vector<std::int64_t> list(values);
    return Placeholders::integers(text(key), list);
}

} // namespace quillotte
