#include "DictationCleanup/Rules/DictionaryRules.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

std::vector<std::string> nonEmpty(std::vector<std::string> words) {
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    return words;
}

// The run of characters at the end of the word that are marks only.
std::string trailingMarks(std::string_view word) {
    std::string_view rest = word;
    while (!rest.empty()) {
        const std::optional<ByteRange> last = lastCharacterRange(rest);
        if (!last || !CleanupText::isPunctuationOnly(last->of(rest))) break;
        rest = rest.substr(0, last->begin);
    }
    return std::string(word.substr(rest.size()));
}

// The run of characters at the start of the word that are marks only.
std::string leadingMarks(std::string_view word) {
    std::size_t end = 0;
    for (const ByteRange& range : characterRanges(word)) {
        if (!CleanupText::isPunctuationOnly(range.of(word))) break;
        end = range.end;
    }
    return std::string(word.substr(0, end));
}

// The written form between the replaced words' opening and closing marks
// (a quote or bracket around the phrase stays), without the marks the written
// form already ends with ("Dr." for "dr.", not "Dr..") or begins with.
std::string withMarks(const std::string& written, const std::string& lead, const std::string& marks) {
    const std::string own = trailingMarks(written);
    std::size_t overlap = std::min(own.size(), marks.size());
    while (overlap > 0 && own.compare(own.size() - overlap, overlap, marks, 0, overlap) != 0) --overlap;
    const std::string ownLead = leadingMarks(written);
    std::size_t leadOverlap = std::min(ownLead.size(), lead.size());
    while (leadOverlap > 0 && ownLead.compare(0, leadOverlap, lead, lead.size() - leadOverlap, leadOverlap) != 0)
        --leadOverlap;
    return lead.substr(0, lead.size() - leadOverlap) + written + marks.substr(overlap);
}

// What a form of a single key holds around that key: the marks of ".NET",
// "Dr." or "(TM)", and for a form of several words ("Yahoo !") the spaces as
// well.
struct MarksAroundKey {
    std::string lead;
    std::string trail;
};

bool isMarkOrSpace(std::string_view character) {
    return isWhiteSpace(character) || CleanupText::isPunctuationOnly(character);
}

MarksAroundKey marksAroundKey(std::string_view form) {
    const std::vector<ByteRange> characters = characterRanges(form);
    std::size_t begin = 0;
    while (begin < characters.size() && isMarkOrSpace(characters[begin].of(form))) ++begin;
    std::size_t end = characters.size();
    while (end > begin && isMarkOrSpace(characters[end - 1].of(form))) --end;
    if (begin == end) return {std::string(form), {}};
    return {std::string(form.substr(0, characters[begin].begin)), std::string(form.substr(characters[end - 1].end))};
}

// A word of the text stands for a form of one key only when it carries the
// form's marks too. Speech cannot say them, so the bare key is an ordinary
// word: ".NET" must not take "the net result", nor "No." every "no". A word
// that shows them (".net", "dr.,") is the form.
bool carriesMarks(std::string_view word, const MarksAroundKey& marks) {
    return leadingMarks(word).ends_with(marks.lead) && trailingMarks(word).starts_with(marks.trail);
}

struct PreparedRule {
    const DictionaryRule* rule = nullptr;
    std::vector<std::string> spokenWords;
    // Asked of the matched word when the spoken side is one word.
    MarksAroundKey spokenMarks;
    std::optional<std::string> writtenKey;
    MarksAroundKey writtenMarks;
    // The written form is not one word as CleanupText::words splits it.
    bool writtenSplits = false;
};

// Rewrites one line; answers whether an entry now holds a written form of
// several words, which the caller splits again.
bool applyToLine(CleanupLine& working, const std::vector<PreparedRule>& rules) {
    bool madeSpaces = false;
    for (const PreparedRule& prepared : rules) {
        const std::size_t n = prepared.spokenWords.size();
        const std::string& written = prepared.rule->written;
        if (n > 0 && working.size() >= n) {
            CleanupLine next;
            next.reserve(working.size());
            std::size_t i = 0;
            while (i < working.size()) {
                bool match = i + n <= working.size();
                for (std::size_t k = 0; match && k < n; ++k) match = working[i + k].key == prepared.spokenWords[k];
                if (match && n == 1) match = carriesMarks(working[i].text, prepared.spokenMarks);
                if (match) {
                    next.emplace_back(
                        withMarks(written, leadingMarks(working[i].text), trailingMarks(working[i + n - 1].text)));
                    madeSpaces = madeSpaces || prepared.writtenSplits;
                    i += n;
                } else {
                    next.push_back(std::move(working[i]));
                    ++i;
                }
            }
            working = std::move(next);
        }
        if (prepared.writtenKey) {
            for (CleanupWord& entry : working) {
                if (entry.text == written || entry.key != *prepared.writtenKey) continue;
                if (!carriesMarks(entry.text, prepared.writtenMarks)) continue;
                entry.rewrite(withMarks(written, leadingMarks(entry.text), trailingMarks(entry.text)));
                madeSpaces = madeSpaces || prepared.writtenSplits;
            }
        }
    }
    return madeSpaces;
}

} // namespace

std::vector<DictionaryRule> DictionaryRules::parse(const std::vector<std::string>& lines) {
    std::vector<DictionaryRule> result;
    std::unordered_set<std::string> seen;
    for (const std::string& line : lines) {
        std::vector<std::string_view> parts;
        std::size_t from = 0;
        while (true) {
            const std::size_t at = line.find(separator, from);
            if (at == std::string::npos) {
                parts.push_back(std::string_view(line).substr(from));
                break;
            }
            parts.push_back(std::string_view(line).substr(from, at - from));
            from = at + separator.size();
        }
        DictionaryRule rule;
        std::string key;
        if (parts.size() == 2) {
            std::string spoken = trimmingWhiteSpaceAndNewlines(parts[0]);
            std::string written = trimmingWhiteSpaceAndNewlines(parts[1]);
            if (spoken.empty() || written.empty()) continue;
            key = CleanupText::lowercased(spoken) + "|" + CleanupText::lowercased(written);
            rule = DictionaryRule{std::move(spoken), std::move(written)};
        } else {
            std::string term = trimmingWhiteSpaceAndNewlines(line);
            if (term.empty()) continue;
            key = "|" + CleanupText::lowercased(term);
            rule = DictionaryRule{std::nullopt, std::move(term)};
        }
        if (seen.insert(std::move(key)).second) result.push_back(std::move(rule));
    }
    return result;
}

std::string DictionaryRules::apply(std::string_view text, const std::vector<DictionaryRule>& rules) {
    if (rules.empty() || text.empty()) return std::string(text);
    CleanupLines lines = CleanupLines::of(text);
    applyToLines(lines, rules);
    return lines.text();
}

void DictionaryRules::applyToLines(CleanupLines& lines, const std::vector<DictionaryRule>& rules) {
    if (rules.empty()) return;

    std::vector<PreparedRule> prepared;
    prepared.reserve(rules.size());
    for (const DictionaryRule& rule : rules) {
        PreparedRule p{&rule, {}, {}, std::nullopt, {}, CleanupText::words(rule.written).size() != 1};
        if (rule.spoken) {
            p.spokenWords = nonEmpty(CleanupText::normalizedWords(*rule.spoken));
            if (p.spokenWords.size() == 1) p.spokenMarks = marksAroundKey(trimmingWhiteSpaceAndNewlines(*rule.spoken));
        }
        std::vector<std::string> writtenWords = nonEmpty(CleanupText::normalizedWords(rule.written));
        if (writtenWords.size() == 1) {
            p.writtenKey = std::move(writtenWords.front());
            p.writtenMarks = marksAroundKey(trimmingWhiteSpaceAndNewlines(rule.written));
        }
        prepared.push_back(std::move(p));
    }
    std::stable_sort(prepared.begin(), prepared.end(), [](const PreparedRule& a, const PreparedRule& b) {
        return a.spokenWords.size() > b.spokenWords.size();
    });

    bool madeSpaces = false;
    for (CleanupLine& line : lines.lines) madeSpaces = applyToLine(line, prepared) || madeSpaces;
    // The next pass reads the words of the joined text, so a written form of
    // several words (or lines) becomes words of its own.
    if (madeSpaces) lines = CleanupLines::of(lines.text());
}

} // namespace quillotte

std::size_t std::hash<quillotte::DictionaryRule>::operator()(const quillotte::DictionaryRule& rule) const noexcept {
    quillotte::Hasher hasher;
    hasher.combine(rule.spoken.has_value());
    if (rule.spoken) hasher.combine(*rule.spoken);
    hasher.combine(rule.written);
    return hasher.finalize();
}
