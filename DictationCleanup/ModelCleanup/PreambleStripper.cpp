/*
 * Peels the wrapping off a model's answer in repeated passes. In each pass the fence,
 * announcing-line and quote steps work in turn on what the step before left; a step returns
 * nullopt when it has nothing to remove, which tells strip whether to set that step's flag. The
 * dictated text, when given, restrains only the announcing-line step. Passes repeat because one
 * removal can uncover another layer: "Sure:" above "Here is the text:" takes two.
 */
#include "DictationCleanup/ModelCleanup/PreambleStripper.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <unordered_set>
#include <vector>

namespace quillotte {
namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // What follows the last line break counts as a line even when empty, so the result holds
        // at least one entry; stripPreambleLine relies on this when it takes the front. The
        // entries are views into the caller's text.
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view trimSpacesAndTabs(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Every word of the line is a word of the dictated text.
bool isDictatedLine(std::string_view line, std::string_view dictated) {
    std::unordered_set<std::string> known;
    for (std::string& word : CleanupText::normalizedWords(dictated))
        if (!word.empty()) known.insert(std::move(word));
    // Keeps a line that yields no words at all from passing as dictated merely because none was
    // missing.
    bool any = false;
    for (const std::string& word : CleanupText::normalizedWords(line)) {
        if (word.empty()) continue;
        // Only membership counts: word order and repetition play no part.
        if (!known.contains(word)) return false;
        any = true;
    }
    return any;
}

} // namespace

const std::array<std::string_view, 16> PreambleStripper::preamblePhrases{
    "here is", "here's",  "here are", "cleaned",   "clean up", "clean-up", "cleanup",   "transcript",
    "corrected", "tidied", "revised", "result", "output", "version", "rewritten", "polished"};

const std::array<std::string_view, 12> PreambleStripper::preambleOpeners{
    "sure", "of course", "certainly", "okay", "ok", "got it", "absolutely", "no problem",
    "here", "understood", "alright", "all right"};

const std::array<std::pair<std::string_view, std::string_view>, 4> PreambleStripper::quotePairs{{
    {"\"", "\""},
    {"'", "'"},
    {"\u201C", "\u201D"},
    {"\u2018", "\u2019"},
}};

bool PreambleStripper::isBlank(std::string_view text) { return trimmingWhiteSpaceAndNewlines(text).empty(); }

bool PreambleStripper::isPreambleLine(std::string_view line) {
    if (line.empty() || line.back() != ':') return false;
    const std::string lower = CleanupText::lowercased(line);
    // A phrase matches anywhere, also inside a longer word: "Results:" matches through "result".
    // An opener counts only at the start of the line.
    for (std::string_view phrase : preamblePhrases)
        if (lower.find(phrase) != std::string::npos) return true;
    for (std::string_view opener : preambleOpeners)
        if (startsWith(lower, opener)) return true;
    return false;
}

std::optional<std::string> PreambleStripper::stripFence(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    bool fenced = false;
    std::vector<std::string_view> kept;
    for (std::string_view line : lines) {
        // A fence line goes whole, with any language tag after the backticks, wherever it stands.
        // Opening and closing fences are not paired, so a single one is enough.
        if (startsWith(trimSpacesAndTabs(line), "```")) {
            fenced = true;
        } else {
            kept.push_back(line);
        }
    }
    if (!fenced) return std::nullopt;
    std::string joined;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += kept[i];
    }
    return trimmingWhiteSpaceAndNewlines(joined);
}

std::optional<std::string> PreambleStripper::stripPreambleLine(std::string_view text,
                                                               std::optional<std::string_view> dictated) {
    const std::vector<std::string_view> lines = splitLines(text);
    const std::string_view first = trimSpacesAndTabs(lines.front());
    if (!isPreambleLine(first)) return std::nullopt;
    // A first line made of the speaker's own words stays, as lost words: a dictated heading "Results:" would go.
    if (dictated && isDictatedLine(first, *dictated)) return std::nullopt;
    // When the announcement was the only line, this stays empty and is still returned as a
    // removal, not as nullopt.
    std::string rest;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (i > 1) rest += '\n';
        rest += lines[i];
    }
    return rest;
}

std::optional<std::string> PreambleStripper::stripQuotes(std::string_view text) {
    const std::optional<ByteRange> first = firstCharacterRange(text);
    const std::optional<ByteRange> last = lastCharacterRange(text);
    // Equal starts mean a single character, which cannot be both the opening and the closing
    // quote.
    if (!first || !last || first->begin == last->begin) return std::nullopt;
    const std::string_view opening = first->of(text);
    const std::string_view closing = last->of(text);
    for (const auto& [open, close] : quotePairs) {
        if (opening != open || closing != close) continue;
        const std::string_view inner = text.substr(first->end, last->begin - first->end);
        // A further quote mark inside means the outer two may belong to separate quotations: "Yes"
        // or "no" would otherwise become Yes" or "no.
        if (inner.find(open) != std::string_view::npos || inner.find(close) != std::string_view::npos)
            return std::nullopt;
        return std::string(inner);
    }
    return std::nullopt;
}

PreambleStripper::Result PreambleStripper::strip(std::string_view text, std::optional<std::string_view> dictated) {
    Result result;
    result.text = trimmingWhiteSpaceAndNewlines(text);
    for (int pass = 0; pass < 3; ++pass) {
        const std::string start = result.text;
        if (auto stripped = stripFence(result.text)) {
            result.text = std::move(*stripped);
            result.removedFence = true;
        }
        // Runs after the fence step, so an announcement inside a fence has become the first line
        // by now.
        if (auto stripped = stripPreambleLine(result.text, dictated)) {
            result.text = std::move(*stripped);
            result.removedPreamble = true;
        }
        if (auto stripped = stripQuotes(result.text)) {
            result.text = std::move(*stripped);
            result.removedQuotes = true;
        }
        // A blank line left behind by a removed announcement hides an opening quote from
        // stripQuotes, which looks at the very first character; this trim exposes it to the next
        // pass.
        result.text = trimmingWhiteSpaceAndNewlines(result.text);
        if (result.text == start) break;
    }
    return result;
}

} // namespace quillotte
