/*
 * Carries dictionary terms and snippets out to and in from delimited plain text and JSON. Export
 * builds both formats by hand, which fixes their quoting, key order and spacing. Import first
 * turns the input into rows or decoded entries and fails as a whole if that is impossible; then it
 * goes entry by entry, putting good ones into the report and a message there for each one it
 * skips. Every import keeps its own set of personalization keys, so the first accepted entry with
 * a key wins. An import without any accepted entry returns noRows instead of a report.
 */
#include "DictationCore/Personalization/DictionaryPortability.h"

#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Personalization/PersonalizationLimits.h"
#include "DictationCore/Personalization/PronunciationValidator.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <unordered_set>

namespace quillotte {
namespace {

using Json = nlohmann::ordered_json;

// ---- Plain text: writing ----

bool beginsLikeFormula(std::string_view cell) {
    // Only the first byte is looked at. The four signs are ASCII, so no part of a multi-byte UTF-8
    // character can match them.
    return !cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@');
}

// Guards first and quotes second, so the apostrophe ends up inside the quotes: =1,2 becomes '=1,2
// and is written as "'=1,2".
std::string textCell(std::string_view value) {
    std::string cell;
    // A cell that opens like a formula gets an apostrophe, as input handled unsafely: a spreadsheet opening the
    // export would run "=..." as a formula. A leading apostrophe is doubled too, so that reading strips exactly
    // what writing added.
    if (beginsLikeFormula(value) || (!value.empty() && value[0] == '\'')) cell += '\'';
    cell += value;
    // The set holds each separator that readRows can choose, the quote itself and both line break
    // characters. A cell with none of them is written bare.
    if (cell.find_first_of(",\";\t\n\r") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // A quote inside a quoted cell is doubled, which readRows undoes: say "hi" is written as
        // "say ""hi""".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string flag(bool value) { return value ? "true" : "false"; }

// N comes from the array, so the heading has exactly one cell per column. The names do not pass
// through textCell and must therefore contain no separator, quote or line break.
template <std::size_t N>
std::string columnLine(const std::array<std::string_view, N>& columns) {
    std::string line;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) line += ',';
        line += columns[i];
    }
    return line + '\n';
}

// ---- Plain text: reading ----

using Row = std::vector<std::string>;

std::string trimmed(std::string_view cell) { return trimmingHorizontalWhiteSpace(cell); }

// Takes off the apostrophe the writer puts before a formula-like cell.
std::string unguarded(std::string cell) {
    // One apostrophe goes, and only before a formula sign or another apostrophe: '=a gives =a and
    // ''tis gives 'tis, while 'tis typed by hand stays as it is. The size test keeps cell[1] in
    // range.
    if (cell.size() >= 2 && cell[0] == '\'' && (beginsLikeFormula(std::string_view(cell).substr(1)) || cell[1] == '\''))
        cell.erase(0, 1);
    return cell;
}

// A row of nothing but separators and blanks, such as ",,", counts as empty and is dropped by
// readRows.
bool hasContent(const Row& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& c) { return !trimmed(c).empty(); });
}

// Works in three steps: unify the line breaks, choose the separator, then scan character by
// character with one quoting flag. A successful result holds at least one row, and each row at
// least one cell, which is why the importers may read row[0] unchecked.
tl::expected<std::vector<Row>, PortabilityError> readRows(std::string_view input) {
    if (input.empty()) return tl::unexpected(PortabilityError::noRows);
    // A file in another encoding (Latin-1, UTF-16) would come in with its
    // letters replaced: refused whole instead.
    if (!isValidUtf8(input)) return tl::unexpected(PortabilityError::notText);
    std::string text;
    text.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        // A lone carriage return and a carriage return with line feed both become one line feed,
        // inside quoted cells too, so the scan below has to know a single line break.
        if (input[i] == '\r') {
            text += '\n';
            if (i + 1 < input.size() && input[i + 1] == '\n') ++i;
        } else {
            text += input[i];
        }
    }

    // Without a line feed, find returns npos and substr takes the whole text as the first line.
    const std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
    char separator = ',';
    // A comma in the first line wins over a tab, and a tab over a semicolon: a;b selects the
    // semicolon. A single column has none of them and keeps the comma. The choice then holds for
    // all rows.
    if (firstLine.find(',') == std::string_view::npos) {
        if (firstLine.find('\t') != std::string_view::npos)
            separator = '\t';
        else if (firstLine.find(';') != std::string_view::npos)
            separator = ';';
    }

    std::vector<Row> rows;
    Row row;
    std::string cell;
    bool quoting = false;
    // Closes the open cell and the open row. The clear calls are needed because a moved-from
    // string or vector has unspecified content, and both are filled again for the next row.
    const auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        if (hasContent(row)) rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoting) {
            if (c == '"') {
                // Two quotes in a row stand for one quote in the value, and the second is skipped;
                // a single one ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoting = false;
                }
            } else {
                cell += c;
            }
        } else if (c == '"') {
            // A quote opens a quoted part in the middle of a cell as well, so ab"c,d" is read as
            // the one cell abc,d.
            quoting = true;
        } else if (c == separator) {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            // This is reached only outside quotes, so a quoted value may run over several lines.
            endRow();
        } else {
            cell += c;
        }
    }
    // The last row may lack a closing line feed. If the text did end with one, this adds a row
    // with a single empty cell, which hasContent filters out.
    endRow();
    if (rows.empty()) return tl::unexpected(PortabilityError::noRows);
    return rows;
}

// A missing cell reads as empty, so rows may be shorter than the heading.
std::string cellAt(const Row& row, std::size_t index) { return index < row.size() ? trimmed(row[index]) : std::string(); }

bool isColumnName(std::string_view cell, std::span<const std::string_view> columns) {
    // Only the cell is lower-cased, so an entry of columns can match only if it is in lower case
    // itself.
    const std::string name = lowercased(trimmed(cell));
    return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// Takes an optional sign followed by ASCII digits. Everything else gives 0 without rejecting the
// row: an empty cell, a lone sign, 3.5, or a number that does not fit 64 bits.
std::int64_t usageCount(std::string_view cell) {
    std::string_view digits = cell;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return 0;
    // Accumulated negatively so that the smallest value fits.
    std::int64_t value = 0;
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        const int d = c - '0';
        // The test comes before the multiplication, because signed overflow is undefined. The
        // division rounds toward zero and so gives the smallest value that can still take the
        // digit: -922337203685477580 for the digit 8, -922337203685477579 for 9.
        if (value < (minimum + d) / 10) return 0;
        value = value * 10 - d;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so negating it would overflow:
        // 9223372036854775808 gives 0, while the same digits with a minus sign are accepted.
        if (value == minimum) return 0;
        return -value;
    }
    return value;
}

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(characterCount(text)); }

std::string lineMessage(std::size_t number, std::string_view text) { return fmt::format("Line {}{}", number, text); }
std::string entryMessage(std::size_t number, std::string_view text) { return fmt::format("Entry {}{}", number, text); }

std::string longerThan(std::int64_t limit) { return fmt::format(": longer than {} characters.", limit); }

constexpr std::string_view noTerm = ": no term.";
constexpr std::string_view noLetters = ": no letters or digits in the term.";
constexpr std::string_view duplicate = ": already in the file.";
constexpr std::string_view needsBoth = ": a snippet needs a trigger and an expansion.";

// A result from validate empties the pronunciation, but the term itself is still imported. With
// null symbols there is nothing to check against and the text passes unchanged.
std::string checkedPronunciation(std::string pronunciation, const PhonemeSymbolSet* symbols) {
    if (symbols != nullptr &&
        PronunciationValidator::validate(pronunciation, *symbols, PronunciationValidator::maximumSymbols))
        return {};
    return pronunciation;
}

// The first failing check of a term, after trimming.
std::optional<std::string> termProblem(std::string_view term, const std::string& key, bool plainText,
                                       const std::unordered_set<std::string>& seen) {
    // A non-empty term with an empty key ends here for JSON and is reported as having no term; for
    // plain text it goes on to the length check and then to noLetters.
    if (term.empty() || (!plainText && key.empty())) return std::string(noTerm);
    if (length(term) > PersonalizationLimits::termLengthLimit) return longerThan(PersonalizationLimits::termLengthLimit);
    if (key.empty()) return std::string(noLetters);
    // The set is only read here. The callers add the key after a term has passed, so a refused
    // term does not block a later one with the same key.
    if (seen.contains(key)) return std::string(duplicate);
    return std::nullopt;
}

std::optional<std::string> snippetProblem(std::string_view trigger, std::string_view expansion, const std::string& key,
                                          const std::unordered_set<std::string>& seen) {
    // Only the first failing check is reported, and the lengths are compared before the key, so an
    // overlong trigger without a usable key is reported as too long. A length equal to its limit
    // passes.
    if (trigger.empty() || expansion.empty()) return std::string(needsBoth);
    if (length(trigger) > PersonalizationLimits::triggerLengthLimit)
        return fmt::format(": the trigger is longer than {} characters.", PersonalizationLimits::triggerLengthLimit);
    if (length(expansion) > PersonalizationLimits::expansionLengthLimit)
        return fmt::format(": the expansion is longer than {} characters.",
                           PersonalizationLimits::expansionLengthLimit);
    // A trigger without letters or digits can never be spoken.
    if (key.empty()) return std::string(needsBoth);
    if (seen.contains(key)) return std::string(duplicate);
    return std::nullopt;
}

// ---- JSON ----

// The layout of a pretty-printing encoder with sorted keys: two-space
// indentation, " : " between key and value, "/" escaped.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    out += '"';
}

using Member = std::pair<std::string_view, std::string>;

// The second part of each member must already be finished JSON, such as quoted text, true or a
// number, because it is appended as it stands. Members keep the order given; nothing is sorted
// here.
std::string jsonArray(const std::vector<std::vector<Member>>& objects) {
    if (objects.empty()) return "[\n\n]";
    std::string out = "[\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += "  {\n";
        const auto& members = objects[i];
        for (std::size_t m = 0; m < members.size(); ++m) {
            out += "    ";
            appendJsonString(out, members[m].first);
            out += " : ";
            out += members[m].second;
            // The comma is left out after the last member, and likewise after the last object,
            // since JSON allows no trailing comma.
            out += m + 1 < members.size() ? ",\n" : "\n";
        }
        out += i + 1 < objects.size() ? "  },\n" : "  }\n";
    }
    out += "]";
    return out;
}

std::string jsonText(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// The encoding is checked first so that undecodable bytes are reported as notText and not as
// badJSON. The last argument turns exceptions off, so a syntax error comes back as a discarded
// value; an object at the top level is refused as well.
tl::expected<Json, PortabilityError> parseArray(std::string_view text) {
    if (!isValidUtf8(text)) return tl::unexpected(PortabilityError::notText);
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return tl::unexpected(PortabilityError::badJSON);
    return parsed;
}

// Fails when the key is missing or of another type; other keys are ignored.
bool getString(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool getBool(const Json& object, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool getInt64(const Json& object, const char* key, std::int64_t& out) {
    const auto it = object.find(key);
    // 5.0 fails here, because nlohmann stores it as floating point.
    if (it == object.end() || !it->is_number_integer()) return false;
    // Non-negative integers are parsed as unsigned, so values above the signed maximum have to be
    // refused before get converts them.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    out = it->get<std::int64_t>();
    return true;
}

// One element that is not an object, or has a missing or mistyped member, refuses the whole array.
// That differs from the later checks in importTerms, which skip a single entry and go on.
tl::expected<std::vector<PortableTerm>, PortabilityError> decodeTerms(const Json& array) {
    std::vector<PortableTerm> terms;
    for (const auto& element : array) {
        PortableTerm t;
        if (!element.is_object() || !getBool(element, "isEnabled", t.isEnabled) ||
            !getBool(element, "isLearned", t.isLearned) || !getBool(element, "isStarred", t.isStarred) ||
            !getString(element, "pronunciation", t.pronunciation) ||
            !getString(element, "replacement", t.replacement) || !getString(element, "term", t.term) ||
            !getInt64(element, "usageCount", t.usageCount))
            return tl::unexpected(PortabilityError::badJSON);
        terms.push_back(std::move(t));
    }
    return terms;
}

tl::expected<std::vector<PortableSnippet>, PortabilityError> decodeSnippets(const Json& array) {
    std::vector<PortableSnippet> snippets;
    for (const auto& element : array) {
        PortableSnippet s;
        if (!element.is_object() || !getString(element, "expansion", s.expansion) ||
            !getBool(element, "isEnabled", s.isEnabled) || !getString(element, "trigger", s.trigger))
            return tl::unexpected(PortabilityError::badJSON);
        snippets.push_back(std::move(s));
    }
    return snippets;
}

} // namespace

bool operator==(const PortableTerm& a, const PortableTerm& b) {
    return canonicallyEqual(a.term, b.term) && canonicallyEqual(a.replacement, b.replacement) &&
           canonicallyEqual(a.pronunciation, b.pronunciation) && a.isStarred == b.isStarred &&
           a.isEnabled == b.isEnabled && a.isLearned == b.isLearned && a.usageCount == b.usageCount;
}

bool operator==(const PortableSnippet& a, const PortableSnippet& b) {
    return canonicallyEqual(a.trigger, b.trigger) && canonicallyEqual(a.expansion, b.expansion) &&
           a.isEnabled == b.isEnabled;
}

// Words outside the set count as false, and so does an empty cell. Case and surrounding blanks do
// not matter: " YES " is true.
bool DictionaryPortability::isTrueWord(std::string_view cell) {
    static const std::unordered_set<std::string> words = {"true", "yes", "1", "y", "starred", "on"};
    return words.contains(lowercased(trimmed(cell)));
}

// The order of the cells must match the indexes 0 to 5 that importTermsText reads. isLearned has
// no cell here and does not survive a trip through plain text.
std::string DictionaryPortability::plainTextTerms(const std::vector<PortableTerm>& terms) {
    std::string out = columnLine(termColumns);
    for (const auto& t : terms)
        out += fmt::format("{},{},{},{},{},{}\n", textCell(t.term), textCell(t.replacement), textCell(t.pronunciation),
                           flag(t.isStarred), flag(t.isEnabled), t.usageCount);
    return out;
}

std::string DictionaryPortability::plainTextSnippets(const std::vector<PortableSnippet>& snippets) {
    std::string out = columnLine(snippetColumns);
    for (const auto& s : snippets)
        out += fmt::format("{},{},{}\n", textCell(s.trigger), textCell(s.expansion), flag(s.isEnabled));
    return out;
}

tl::expected<std::string, PortabilityError> DictionaryPortability::jsonTerms(const std::vector<PortableTerm>& terms) {
    std::vector<std::vector<Member>> objects;
    for (const auto& t : terms) {
        // appendJsonString copies non-ASCII bytes without checking them, so invalid UTF-8 has to
        // be stopped here. One such term fails the whole export.
        if (!isValidUtf8(t.term) || !isValidUtf8(t.replacement) || !isValidUtf8(t.pronunciation))
            return tl::unexpected(PortabilityError::badJSON);
        // The members are listed in alphabetical order because jsonArray does not sort them; a new
        // key has to go in at its sorted place.
        objects.push_back({{"isEnabled", flag(t.isEnabled)},
                           {"isLearned", flag(t.isLearned)},
                           {"isStarred", flag(t.isStarred)},
                           {"pronunciation", jsonText(t.pronunciation)},
                           {"replacement", jsonText(t.replacement)},
                           {"term", jsonText(t.term)},
                           {"usageCount", fmt::format("{}", t.usageCount)}});
    }
    return jsonArray(objects);
}

tl::expected<std::string, PortabilityError> DictionaryPortability::jsonSnippets(
    const std::vector<PortableSnippet>& snippets) {
    std::vector<std::vector<Member>> objects;
    for (const auto& s : snippets) {
        // As with terms, a single text that is not valid UTF-8 fails the export instead of being
        // left out.
        if (!isValidUtf8(s.trigger) || !isValidUtf8(s.expansion)) return tl::unexpected(PortabilityError::badJSON);
        objects.push_back({{"expansion", jsonText(s.expansion)},
                           {"isEnabled", flag(s.isEnabled)},
                           {"trigger", jsonText(s.trigger)}});
    }
    return jsonArray(objects);
}

tl::expected<PortabilityReport<PortableTerm>, PortabilityError> DictionaryPortability::importTermsText(
    std::string_view text, const PhonemeSymbolSet* symbols) {
    auto rows = readRows(text);
    if (!rows) return tl::unexpected(rows.error());
    PortabilityReport<PortableTerm> report;
    std::unordered_set<std::string> seen;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        // Only the first row can be a heading, and the name of any column in its first cell makes
        // it one. It still counts, so the row after it is number 2.
        if (r == 0 && isColumnName(row[0], termColumns)) continue;
        const std::size_t number = r + 1;
        // The cell is trimmed before the guard is taken off, so blanks in front of the apostrophe
        // do not hide it.
        const std::string term = unguarded(cellAt(row, 0));
        const std::string key = personalizationKey(term);
        if (auto problem = termProblem(term, key, true, seen)) {
            report.skipped.push_back(lineMessage(number, *problem));
            continue;
        }
        seen.insert(key);
        PortableTerm t;
        t.term = term;
        t.replacement = unguarded(cellAt(row, 1));
        t.pronunciation = checkedPronunciation(unguarded(cellAt(row, 2)), symbols);
        // A missing fourth cell means not starred and a missing fifth means enabled, so a bare
        // list of words comes in as enabled, unstarred terms. A cell that is present but empty
        // counts as false in both places.
        t.isStarred = row.size() > 3 && isTrueWord(row[3]);
        t.isEnabled = row.size() <= 4 || isTrueWord(row[4]);
        t.usageCount = usageCount(cellAt(row, 5));
        t.isLearned = false;
        report.rows.push_back(std::move(t));
    }
    // Reached with a heading alone or when every row was skipped; the collected messages are then
    // dropped along with the report.
    if (report.rows.empty()) return tl::unexpected(PortabilityError::noRows);
    return report;
}

tl::expected<PortabilityReport<PortableTerm>, PortabilityError> DictionaryPortability::importTerms(
    std::string_view json, const PhonemeSymbolSet* symbols) {
    auto array = parseArray(json);
    if (!array) return tl::unexpected(array.error());
    auto terms = decodeTerms(*array);
    if (!terms) return tl::unexpected(terms.error());
    PortabilityReport<PortableTerm> report;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < terms->size(); ++i) {
        PortableTerm t = std::move((*terms)[i]);
        // Only the pronunciation is adjusted. The other members are taken from the decoded entry
        // as they are, including isLearned and the usage count.
        t.pronunciation = checkedPronunciation(std::move(t.pronunciation), symbols);
        const std::string key = personalizationKey(t.term);
        if (auto problem = termProblem(t.term, key, false, seen)) {
            // Entries are numbered from 1 by their position in the array, with skipped ones
            // counted too.
            report.skipped.push_back(entryMessage(i + 1, *problem));
            continue;
        }
        seen.insert(key);
        report.rows.push_back(std::move(t));
    }
    if (report.rows.empty()) return tl::unexpected(PortabilityError::noRows);
    return report;
}

tl::expected<PortabilityReport<PortableSnippet>, PortabilityError> DictionaryPortability::importSnippetsText(
    std::string_view text) {
    auto rows = readRows(text);
    if (!rows) return tl::unexpected(rows.error());
    PortabilityReport<PortableSnippet> report;
    std::unordered_set<std::string> seen;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        if (r == 0 && isColumnName(row[0], snippetColumns)) continue;
        const std::size_t number = r + 1;
        const std::string trigger = unguarded(cellAt(row, 0));
        const std::string expansion = unguarded(cellAt(row, 1));
        const std::string key = personalizationKey(trigger);
        if (auto problem = snippetProblem(trigger, expansion, key, seen)) {
            report.skipped.push_back(lineMessage(number, *problem));
            continue;
        }
        seen.insert(key);
        // The braces fill trigger, expansion and isEnabled in that order. Without a third cell the
        // snippet is enabled.
        report.rows.push_back({trigger, expansion, row.size() <= 2 || isTrueWord(row[2])});
    }
    if (report.rows.empty()) return tl::unexpected(PortabilityError::noRows);
    return report;
}

tl::expected<PortabilityReport<PortableSnippet>, PortabilityError> DictionaryPortability::importSnippets(
    std::string_view json) {
    auto array = parseArray(json);
    if (!array) return tl::unexpected(array.error());
    auto snippets = decodeSnippets(*array);
    if (!snippets) return tl::unexpected(snippets.error());
    PortabilityReport<PortableSnippet> report;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < snippets->size(); ++i) {
        PortableSnippet s = std::move((*snippets)[i]);
        const std::string key = personalizationKey(s.trigger);
        // Testing the key also covers an empty-looking trigger: one whose key comes out empty is
        // refused just like a missing expansion, with the same message.
        if (key.empty() || s.expansion.empty()) {
            report.skipped.push_back(entryMessage(i + 1, needsBoth));
            continue;
        }
        // The key is known to be non-empty by now, so two entries without a usable trigger are
        // never reported as duplicates of each other.
        if (seen.contains(key)) {
            report.skipped.push_back(entryMessage(i + 1, duplicate));
            continue;
        }
        seen.insert(key);
        report.rows.push_back(std::move(s));
    }
    if (report.rows.empty()) return tl::unexpected(PortabilityError::noRows);
    return report;
}

} // namespace quillotte
