/*
 * Swaps spoken triggers for numbered tokens and later swaps those tokens for their expansions.
 * `markTriggers` hands the triggers to the phrase search with the tokens as replacements and
 * records a placeholder for each hit; `expand` works from these records, not from the snippet
 * list. During expansion the text is a list of runs in which clipboard text is kept apart, so that
 * token and marker searches pass over it. The cursor marker is handled after all tokens, when no
 * later step can shift its position.
 */
#include "DictationCore/Text/Snippets/SnippetMatcher.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Phrases/PhraseEntry.h"

#include <unordered_map>
#include <unordered_set>

namespace quillotte {
namespace {

// Replaces every occurrence of `what` in one pass, left to right.
std::string replacingAll(std::string_view text, std::string_view what, std::string_view with) {
    // `what` must not be empty, since the scan moves forward by its length. The search resumes in
    // the source text after each occurrence, so `with` is not searched itself.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(text, from);
    return out;
}

// The text under expansion: literal runs, and runs of clipboard text that no
// later step looks into. What the user copied is inserted as copied: a "{date}"
// or "{cursor}" in it is the user's own text, and filling or removing it would
// corrupt that text.
struct Segment {
    std::string text;
    bool isClipboard = false;
};

class ExpandingText {
public:
    explicit ExpandingText(std::string_view text) { segments_.push_back({std::string(text), false}); }

    // A token that stands only in clipboard text does not count as present.
    bool contains(std::string_view what) const {
        for (const auto& s : segments_)
            if (!s.isClipboard && s.text.find(what) != std::string::npos) return true;
        return false;
    }

    // Cuts each literal run at the token and puts the replacement's runs in between, clipboard
    // flags included. `token` must not be empty, as the scan advances by its length.
    void replaceAll(std::string_view token, const std::vector<Segment>& replacement) {
        std::vector<Segment> out;
        for (auto& s : segments_) {
            if (s.isClipboard) {
                append(out, std::move(s));
                continue;
            }
            std::string_view text = s.text;
            std::size_t from = 0;
            for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, from)) {
                append(out, {std::string(text.substr(from, at - from)), false});
                // Copied for each occurrence, because one token may stand in the text several
                // times.
                for (const auto& r : replacement) append(out, r);
                from = at + token.size();
            }
            append(out, {std::string(text.substr(from)), false});
        }
        segments_ = std::move(out);
    }

    // Removes the first `marker` of the literal runs and returns its byte
    // offset in the whole text; then removes every other one.
    std::optional<std::size_t> takeMarker(std::string_view marker) {
        std::optional<std::size_t> offset;
        std::size_t before = 0;
        for (auto& s : segments_) {
            if (s.isClipboard) {
                // Clipboard bytes are not searched but still count towards the offset. With
                // literal "Hi ", clipboard "Bob" and literal ", {cursor}!", `before` is 3 + 3 = 6
                // and the marker is at 2, which gives 8, the length of "Hi Bob, ".
                before += s.text.size();
                continue;
            }
            if (!offset) {
                if (const std::size_t at = s.text.find(marker); at != std::string::npos) {
                    offset = before + at;
                    // Only text behind the offset is removed from here on, so the offset stays
                    // valid for the final text.
                    s.text = s.text.substr(0, at) + replacingAll(std::string_view(s.text).substr(at + marker.size()), marker, "");
                    continue;
                }
                before += s.text.size();
            } else {
                s.text = replacingAll(s.text, marker, "");
            }
        }
        return offset;
    }

    std::string text() const {
        std::string out;
        for (const auto& s : segments_) out += s.text;
        return out;
    }

private:
    // Drops empty runs and joins neighbouring literal ones, so text on both sides of a replaced
    // token is searched as one run later. Clipboard runs are not joined to anything, which keeps
    // their content out of those searches.
    static void append(std::vector<Segment>& out, Segment s) {
        if (s.text.empty()) return;
        if (!out.empty() && !out.back().isClipboard && !s.isClipboard)
            out.back().text += s.text;
        else
            out.push_back(std::move(s));
    }

    std::vector<Segment> segments_;
};

// The expansion with "{date}" filled in and each "{clipboard}" as a run of
// clipboard text.
std::vector<Segment> expansionSegments(std::string_view expansion, const SnippetContext& context) {
    std::vector<Segment> out;
    std::size_t from = 0;
    const std::string_view token = SnippetPlaceholder::clipboardToken;
    for (std::size_t at = expansion.find(token); at != std::string_view::npos; at = expansion.find(token, from)) {
        out.push_back({replacingAll(expansion.substr(from, at - from), SnippetPlaceholder::dateToken, context.dateText), false});
        out.push_back({context.clipboardText, true});
        from = at + token.size();
    }
    out.push_back({replacingAll(expansion.substr(from), SnippetPlaceholder::dateToken, context.dateText), false});
    return out;
}

} // namespace

bool operator==(const SnippetExpansionResult& a, const SnippetExpansionResult& b) {
    if (!canonicallyEqual(a.text, b.text) || a.caretOffset != b.caretOffset ||
        a.expandedSnippetIDs != b.expandedSnippetIDs || a.unresolvedTokens.size() != b.unresolvedTokens.size())
        return false;
    // The sizes are known to be equal here, so one index serves both lists.
    for (std::size_t i = 0; i < a.unresolvedTokens.size(); ++i)
        if (!canonicallyEqual(a.unresolvedTokens[i], b.unresolvedTokens[i])) return false;
    return true;
}

std::string SnippetMatcher::placeholderToken(std::size_t n) { return "\u27E6SNIP" + std::to_string(n) + "\u27E7"; }

bool SnippetMatcher::isPlaceholderToken(std::string_view word) {
    constexpr std::string_view open = "\u27E6SNIP";
    constexpr std::string_view close = "\u27E7";
    // The length test rejects a token without digits. In UTF-8 each bracket takes 3 bytes, so for
    // number 12 the word has 12 bytes and the digits are the 2 bytes from offset 7.
    if (word.size() <= open.size() + close.size() || !word.starts_with(open) || !word.ends_with(close)) return false;
    const std::string_view digits = word.substr(open.size(), word.size() - open.size() - close.size());
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

SnippetPlaceholderResult SnippetMatcher::markTriggers(std::string_view text,
                                                      const std::vector<SnippetDefinition>& snippets) {
    std::vector<const SnippetDefinition*> enabled;
    for (const auto& snippet : snippets)
        if (snippet.isEnabled) enabled.push_back(&snippet);
    if (enabled.empty()) return {std::string(text), {}};

    std::unordered_map<Uuid, std::string> tokenByID;
    std::vector<PhraseEntry> entries;
    // Numbers count enabled snippets only: with the second of three disabled, the first and third
    // get 0 and 1. A trigger without any word still uses up its number but yields no entry.
    for (std::size_t n = 0; n < enabled.size(); ++n) {
        const SnippetDefinition& snippet = *enabled[n];
        std::string token = placeholderToken(n);
        tokenByID.insert_or_assign(snippet.id, token);
        if (auto entry = PhraseEntry::make(snippet.id, snippet.trigger, token)) entries.push_back(std::move(*entry));
    }

    PhraseFindResult found = PhraseEntry::findHits(text, entries);

    std::unordered_map<Uuid, const SnippetDefinition*> snippetByID;
    for (const SnippetDefinition* snippet : enabled) snippetByID.try_emplace(snippet->id, snippet);

    SnippetPlaceholderResult result{std::move(found.text), {}};
    for (const PhraseHit& hit : found.hits) {
        const auto snippet = snippetByID.find(hit.id);
        const auto token = tokenByID.find(hit.id);
        if (snippet == snippetByID.end() || token == tokenByID.end()) continue;
        // A trigger spoken twice gives two placeholders with the same token; `expand` handles that
        // token once.
        result.placeholders.push_back(
            {token->second, snippet->second->id, snippet->second->trigger, hit.matchedText, snippet->second->expansion});
    }
    return result;
}

// The closing bracket is part of the token, so number 1 is not found inside number 12. Presence is
// tested, not the number of occurrences.
bool SnippetMatcher::allTokensPresent(std::string_view text, const std::vector<SnippetPlaceholder>& placeholders) {
    for (const auto& placeholder : placeholders)
        if (text.find(placeholder.token) == std::string_view::npos) return false;
    return true;
}

SnippetExpansionResult SnippetMatcher::expand(std::string_view text, const std::vector<SnippetPlaceholder>& placeholders,
                                              const SnippetContext& context) {
    ExpandingText expanding(text);
    SnippetExpansionResult result;
    std::unordered_set<std::string> handled;
    for (const auto& placeholder : placeholders) {
        // `replaceAll` has already filled every occurrence of a repeated token, so a second pass
        // would wrongly report it as unresolved.
        if (!handled.insert(placeholder.token).second) continue;
        if (!expanding.contains(placeholder.token)) {
            result.unresolvedTokens.push_back(placeholder.token);
            continue;
        }
        expanding.replaceAll(placeholder.token, expansionSegments(placeholder.expansion, context));
        result.expandedSnippetIDs.push_back(placeholder.snippetID);
    }

    // Markers in the surrounding text and in any expansion share one caret: the first in text
    // order wins and the others are removed.
    const std::optional<std::size_t> caretByte = expanding.takeMarker(SnippetPlaceholder::cursorToken);
    result.text = expanding.text();
    // Turns the byte offset into characters by counting those before it: after a composed "é" the
    // offset is 2 bytes but 1 character.
    if (caretByte) result.caretOffset = characterCount(std::string_view(result.text).substr(0, *caretByte));
    return result;
}

} // namespace quillotte
