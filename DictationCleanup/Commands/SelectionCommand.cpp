/*
 * Turns a spoken phrase into an edit of the selected text, and judges whether a rewrite changed
 * anything. A phrase is normalised first and must then equal a table entry as a whole, so a longer
 * instruction such as "delete the second word" matches nothing. Undo has a test of its own, and
 * match returns nothing for it. The edits return new text and leave the selection itself to the
 * caller.
 */
#include "DictationCleanup/Commands/SelectionCommand.h"

#include "DictationCleanup/Commands/StandaloneCommand.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"

#include <unordered_map>

namespace quillotte {
namespace {

// Applied at the two ends only, so the apostrophe inside "don't" stays.
bool isTrimMark(UnicodeScalar s) {
    switch (s) {
    case U'.': case U',': case U';': case U':': case U'!': case U'?':
    case U'\u2019': case U'\'': case U'"': case U'\u201C': case U'\u201D':
        return true;
    default:
        return false;
    }
}

// White space goes first, since a line break after the last full stop would otherwise shield the
// stop from trimming.
std::string trimmedForCheck(std::string_view text) {
    return trimmingScalars(trimmingWhiteSpaceAndNewlines(text), &isTrimMark);
}

} // namespace

// Each suffix begins with a space, so "delete it" becomes "delete" while "edit" stays whole. The
// method returns after the first suffix it cuts, so at most one goes.
std::string SelectionCommands::normalizedPhrase(std::string_view phrase) {
    std::string text = StandaloneCommands::normalizedUtterance(phrase);
    for (std::string_view suffix : {" that", " this", " it"}) {
        if (text.ends_with(suffix)) {
            text.resize(text.size() - suffix.size());
            return trimmingWhiteSpaceAndNewlines(text);
        }
    }
    return text;
}

std::optional<SelectionCommand> SelectionCommands::match(std::string_view phrase) {
    static const std::unordered_map<std::string, SelectionCommand> phrases{
        {"capitalise", SelectionCommand::capitalise}, {"capitalize", SelectionCommand::capitalise},
        {"title case", SelectionCommand::titleCase},  {"upper case", SelectionCommand::upperCase},
        {"uppercase", SelectionCommand::upperCase},   {"all caps", SelectionCommand::upperCase},
        {"caps", SelectionCommand::upperCase},        {"lower case", SelectionCommand::lowerCase},
        {"lowercase", SelectionCommand::lowerCase},   {"delete", SelectionCommand::delete_},
        {"remove", SelectionCommand::delete_},
    };
    const auto found = phrases.find(normalizedPhrase(phrase));
    if (found == phrases.end()) return std::nullopt;
    return found->second;
}

bool SelectionCommands::isUndoPhrase(std::string_view phrase) { return normalizedPhrase(phrase) == "undo"; }

std::string SelectionCommands::apply(std::string_view text, SelectionCommand command) {
    switch (command) {
    case SelectionCommand::capitalise: return CleanupText::capitalisingFirstLetter(text);
    // Letters after the first keep their case, so "NASA report" becomes "NASA Report". A new word
    // starts only after white space, so "well-known" becomes "Well-known".
    case SelectionCommand::titleCase: {
        std::string out;
        bool wordStart = true;
        for (const ByteRange& range : characterRanges(text)) {
            const std::string_view c = range.of(text);
            if (isWhiteSpace(c)) {
                out += c;
                wordStart = true;
            } else if (wordStart && isLetter(c)) {
                out += uppercased(c);
                wordStart = false;
            } else {
                out += c;
                // Opening marks leave the word start pending, so a quoted "hello" still gets its
                // capital after the quote. A digit ends it, so "3rd" does not become "3Rd".
                if (isLetter(c) || isNumber(c)) wordStart = false;
            }
        }
        return out;
    }
    case SelectionCommand::upperCase: return uppercased(text);
    case SelectionCommand::lowerCase: return lowercased(text);
    case SelectionCommand::delete_: return {};
    }
    // Reached only for a value outside the enumeration; the text then comes back unchanged.
    return std::string(text);
}

// Rows without a command describe phrases that match does not handle. The one-word forms
// "uppercase" and "lowercase" are matched but not listed here, so a new phrase may need an entry
// in both tables.
const std::vector<SelectionCommands::PageRow>& SelectionCommands::pageRows() {
    static const std::vector<PageRow> rows{
        {SelectionCommand::capitalise, {"capitalise", "capitalize"}, "Gives the selection a capital first letter."},
        {SelectionCommand::titleCase, {"title case"}, "Gives every word in the selection a capital first letter."},
        {SelectionCommand::upperCase, {"upper case", "all caps", "caps"}, "Puts the whole selection in capitals."},
        {SelectionCommand::lowerCase, {"lower case"}, "Puts the whole selection in small letters."},
        {SelectionCommand::delete_, {"delete", "remove"}, "Removes the selection."},
        {std::nullopt,
         {"undo"},
         "Takes back the last thing Quillotte changed in this app, for two minutes. After a change it also works with "
         "nothing selected."},
        {std::nullopt,
         {"make this shorter"},
         "Say an instruction, like make this shorter, and Quillotte rewrites the selection."},
        {std::nullopt, {"any other word"}, "Say any other word to replace the selection with it."},
    };
    return rows;
}

// "Hello." against "hello" counts as unchanged when case is ignored, and as changed when
// caseSensitive is set.
bool SelectionRewriteCheck::isUnchanged(std::string_view rewrite, std::string_view selection, bool caseSensitive) {
    const std::string a = trimmedForCheck(rewrite);
    const std::string b = trimmedForCheck(selection);
    // A rewrite with nothing left after trimming never counts as unchanged, even if the selection
    // is empty too.
    if (a.empty()) return false;
    // Compared as characters: a field may hand back the selection in another
    // normal form than the model writes.
    if (caseSensitive) return canonicallyEqual(a, b);
    return canonicallyEqual(lowercased(a), lowercased(b));
}

} // namespace quillotte
