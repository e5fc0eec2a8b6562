/*
 * Cuts a text to its newest words, so that a strip of few lines shows the end and not the start.
 * lines counts characters against a limit, while fittedTail asks the typesetter passed in how many
 * lines a candidate takes at a given width. Both walk the words from last to first, stop when the
 * room is used up and put an ellipsis in front when words were left out.
 */
#include "DictationUI/Pill/PillStripLines.h"

#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <deque>

namespace quillotte::PillStripLines {

namespace {

// Runs of spaces give no empty words. Only the space splits: a newline or tab stays inside its
// word.
std::vector<std::string> spaceSeparatedWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool startsWithEllipsis(std::string_view text) { return text.starts_with(LiveTextPreview::ellipsis); }

std::string joined(const std::deque<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

} // namespace

std::vector<std::string> lines(std::string_view text, int maxCharacters, int maxLines) {
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    // No room gives no lines: walking on, a limit of 0 lines would still hand back lines.
    if (trimmed.empty() || maxLines < 1 || maxCharacters < 1) return {};
    const std::vector<std::string> words = spaceSeparatedWords(trimmed);
    if (words.empty()) return {};
    const auto limit = static_cast<std::size_t>(maxCharacters);
    std::deque<std::string> finished;
    std::string current;
    std::size_t placed = 0;
    // Take "one two three four" with 9 characters and 2 lines: "three four" has 10, so "four"
    // closes a line; "two three" has just 9 and becomes the other. "one" finds no room, and with 3
    // of 4 words placed the ellipsis is added.
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        const std::string candidate = current.empty() ? *it : *it + " " + current;
        if (characterCount(candidate) <= limit) {
            current = candidate;
            ++placed;
            continue;
        }
        if (!current.empty()) finished.push_front(current);
        if (finished.size() == static_cast<std::size_t>(maxLines)) {
            current.clear();
            break;
        }
        // A word longer than a line keeps only its last characters and still counts as placed, so
        // this cut alone brings no ellipsis.
        current = characterCount(*it) <= limit ? *it : characterSuffix(*it, limit);
        ++placed;
    }
    if (!current.empty() && finished.size() < static_cast<std::size_t>(maxLines)) finished.push_front(current);
    std::vector<std::string> out(finished.begin(), finished.end());
    if (placed < words.size() && !out.empty()) out.front() = std::string(LiveTextPreview::ellipsis) + out.front();
    return out;
}

std::string joinedLines(std::string_view text, int maxCharacters, int maxLines) {
    std::string out;
    for (const std::string& line : lines(text, maxCharacters, maxLines)) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

std::string fittedTail(std::string_view text, double width, int maxLines, const Typesetter& typeset) {
    const std::string display = LiveTextPreview::displayText(text, LiveTextPreview::characterLimit);
    auto fits = [&](const std::string& candidate) {
        return typeset(candidate, width).size() <= static_cast<std::size_t>(maxLines);
    };
    if (width <= 0 || display.empty() || fits(display)) return display;
    const std::vector<std::string> words = spaceSeparatedWords(display);
    if (words.empty()) return display;
    auto form = [&](const std::deque<std::string>& taken) {
        std::string candidate = joined(taken);
        // Added before measuring, so that the ellipsis counts towards the width; a candidate that
        // already starts with one gets no second.
        if (taken.size() < words.size() && !startsWithEllipsis(candidate))
            candidate = std::string(LiveTextPreview::ellipsis) + candidate;
        return candidate;
    };
    std::deque<std::string> taken;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        taken.push_front(*it);
        if (!fits(form(taken))) {
            taken.pop_front();
            break;
        }
    }
    // The last word is kept even if it takes too many lines by itself, so the strip does not go
    // empty while there is text.
    if (taken.empty()) taken.push_front(words.back());
    return form(taken);
}

} // namespace quillotte::PillStripLines
