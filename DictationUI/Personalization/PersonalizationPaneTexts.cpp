/*
 * Turns counts, rule states and corrections into the sentences the panes show. The functions keep
 * no state, and the longer texts are put together from the shorter ones: the spoken label of a
 * correction contains its detail line, which in turn is built from counted pieces. Numbers go
 * through the locale's grouping where a locale is passed in.
 */
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>

#include <vector>

namespace quillotte::PersonalizationPaneTexts {

namespace {
// Only exactly 1 takes the singular, which is a finished phrase; `many` follows the number
// directly and so must begin with its own space.
std::string counted(std::int64_t count, const char* one, const char* many) {
    return count == 1 ? std::string(one) : std::to_string(count) + many;
}
const char* stateName(LearnedRuleState state) {
    switch (state) {
    case LearnedRuleState::suggested:
        return "Suggested";
    case LearnedRuleState::active:
        return "Active";
    case LearnedRuleState::ignored:
        return "Ignored";
    }
    // Reached only by a value outside the named states; the empty string keeps the result a valid
    // C string for the callers that build on it.
    return "";
}
} // namespace

std::string uses(std::int64_t count) { return counted(count, "1 use", " uses"); }

std::string tabTitle(LearnedRuleState state, std::int64_t count, const std::string& locale) {
    return std::string(stateName(state)) + " (" + NumberFormat::grouped(count, locale) + ")";
}

std::string emptyTab(LearnedRuleState state) {
    switch (state) {
    case LearnedRuleState::suggested:
        return "Nothing suggested yet. Fix a dictation in History and it shows up here.";
    case LearnedRuleState::active:
        return "No rule is applying on its own yet.";
    case LearnedRuleState::ignored:
        return "Nothing ignored.";
    }
    return "";
}

std::string correctionDetail(const LearnedCorrection& correction) {
    std::vector<std::string> pieces;
    // Only a rule the user added and never met skips its counts; a learned
    // rule always says how often and in how many sessions, zeros included.
    if (correction.isUserAdded) pieces.emplace_back("Added by you");
    // A learned rule with no counts reads "0 times · 0 sessions", while a user's own rule with one
    // use in one session reads "Added by you · 1 time · 1 session".
    if (!correction.isUserAdded || correction.occurrences >= 1) {
        pieces.push_back(counted(correction.occurrences, "1 time", " times"));
        pieces.push_back(counted(correction.distinctSessions, "1 session", " sessions"));
    }
    // Undos stand outside the condition above, so they show even when the other counts are
    // skipped.
    if (correction.reversals > 0) pieces.push_back(counted(correction.reversals, "1 undo", " undos"));
    std::string text;
    // The separator goes before every piece but the first, which is the one added while the text
    // is still empty.
    for (const auto& piece : pieces) text += (text.empty() ? "" : " \u00b7 ") + piece;
    return text;
}

std::optional<std::string> correctionNote(const LearnedCorrection& correction) {
    // Tested first, so a rule the user added shows this note even if it also awaits approval.
    if (correction.isUserAdded)
        return "Quillotte writes \u201c" + correction.afterText() +
               "\u201d when the sentence calls for it, and leaves it alone when it does not.";
    // Once the rule is active or ignored there is nothing left to approve, so the note goes
    // although the flag may still be set.
    if (correction.awaitsApproval && correction.state == LearnedRuleState::suggested)
        return "\u201c" + correction.before +
               "\u201d is also a real word, so Quillotte waits for your OK before replacing it.";
    return std::nullopt;
}

// With no default branch, a compiler that checks switches over enums can point out a kind added
// later; until it is handled it gets the symbol after the switch.
const char* kindSymbol(CorrectionKind kind) {
    switch (kind) {
    case CorrectionKind::fillerRemoval:
        return "scissors";
    case CorrectionKind::splitMerge:
        return "arrow.left.and.right";
    case CorrectionKind::recognitionFix:
        return "ear";
    case CorrectionKind::casingOnly:
    case CorrectionKind::punctuationOnly:
    case CorrectionKind::insertion:
    case CorrectionKind::deletion:
    case CorrectionKind::meaningEdit:
        return "text.badge.checkmark";
    }
    return "text.badge.checkmark";
}

std::string correctionAccessibilityLabel(const LearnedCorrection& correction) {
    return correction.before + " becomes " + correction.afterText() + ". " + correctionDetail(correction) + ". " +
           stateName(correction.state) + ".";
}

std::string historyNoteTitle(std::int64_t count, const std::string& locale) {
    return "Suggested from your history (" + NumberFormat::grouped(count, locale) + ")";
}

// An empty set means there is nothing to choose from, so no hint is given rather than one that
// counts 0 symbols.
std::optional<std::string> pronunciationHint(const PhonemeSymbolSet& phonemes, const std::string& locale) {
    if (phonemes.isEmpty()) return std::nullopt;
    return NumberFormat::grouped(static_cast<std::int64_t>(phonemes.symbols.size()), locale) +
           " symbols are allowed for " + phonemes.localeIdentifier + ". Separate them with spaces.";
}

std::string deleteTitle(const std::optional<std::string>& term) {
    return term ? "Delete " + *term + "?" : std::string("Delete this term?");
}

std::string deleteSnippetTitle(const std::optional<std::string>& trigger) {
    return trigger ? "Delete " + *trigger + "?" : std::string("Delete this snippet?");
}

std::string expansionPreview(std::string_view expansion) {
    std::string oneLine(expansion);
    // Replacing single bytes is sound in UTF-8, where a line feed's byte never occurs inside a
    // longer sequence. Two line feeds in a row become two spaces.
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    // Counted in characters, not bytes, so an accented letter is not cut in half. Exactly 120 come
    // back unchanged; 121 become the first 120 and the ellipsis.
    if (characterCount(oneLine) <= 120) return oneLine;
    return characterPrefix(oneLine, 120) + "\u2026";
}

std::string expansionCount(std::string_view expansion, const std::string& locale) {
    // The limit is only displayed here, not enforced. The snippets footer states the same 4000 in
    // its text, so change them together.
    return NumberFormat::grouped(static_cast<std::int64_t>(characterCount(expansion)), locale) + " of " +
           NumberFormat::grouped(4000, locale);
}

} // namespace quillotte::PersonalizationPaneTexts
