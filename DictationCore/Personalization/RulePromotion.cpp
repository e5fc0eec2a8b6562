/*
 * Turns corrected spans into rule candidates and evidence into a rule's state. Spans pass through
 * candidates, which filters them by size and by how much they really change; the counts gathered
 * later go through evaluate, shared by both state methods. In the other direction, reversedRules
 * compares new corrections with the rules already applied, to find those the user undid. Nothing
 * is stored here, so the caller keeps the evidence and acts on the answers.
 */
#include "DictationCore/Personalization/RulePromotion.h"

#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <array>

namespace quillotte {
namespace {

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(characterCount(text)); }

// The order of the tests matters. Two reversals win over any number of occurrences, and a single
// reversal only blocks the active state: 5 occurrences in 3 sessions with 1 reversal fall through
// to suggested.
std::optional<LearnedRuleState> evaluate(const RuleEvidence& e, bool requiresApproval) {
    if (e.reversals > 1) return LearnedRuleState::ignored;
    if (e.occurrences >= 3 && e.distinctSessions >= 2 && e.reversals == 0)
        return requiresApproval ? LearnedRuleState::suggested : LearnedRuleState::active;
    // Many sightings in one dictation are not enough: 5 occurrences in 1 session give no state,
    // while 2 in 2 sessions reach suggested.
    if (e.occurrences < 2 || e.distinctSessions < 2) return std::nullopt;
    return LearnedRuleState::suggested;
}

} // namespace

bool operator==(const RulePromotion::AppliedRuleMark& a, const RulePromotion::AppliedRuleMark& b) {
    return a.ruleID == b.ruleID && canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after);
}

std::optional<LearnedRuleState> RulePromotion::state(const RuleEvidence& evidence) { return evaluate(evidence, false); }

std::optional<LearnedRuleState> RulePromotion::stateAwaitingReview(const RuleEvidence& evidence,
                                                                   bool requiresApproval) {
    return evaluate(evidence, requiresApproval);
}

bool RulePromotion::isWorthLearning(std::string_view before, std::string_view after) {
    if (length(before) < 2) return false;
    if (!after.empty() && length(after) < 2) return false;
    return !isInflectionVariant(before, after);
}

bool RulePromotion::isInflectionVariant(std::string_view first, std::string_view second) {
    const std::string a = nfc(lowercased(first));
    const std::string b = nfc(lowercased(second));
    // An empty text is a prefix of everything, so without this test removing "er" would pass for a
    // change of ending. Texts that differ only in case are equal by now and don't count as
    // variants either.
    if (a.empty() || b.empty() || a == b) return false;
    const bool aLonger = characterCount(a) > characterCount(b);
    const std::string& longer = aLonger ? a : b;
    const std::string& shorter = aLonger ? b : a;
    if (!longer.starts_with(shorter)) return false;
    // A prefix in bytes must also end on a character boundary.
    if (!isCharacterBoundary(longer, shorter.size())) return false;
    static constexpr std::array<std::string_view, 7> endings{"s", "es", "ed", "d", "ing", "er", "ly"};
    // For "walk" and "walking" the rest is "ing", which is listed; for "walk" and "walkway" it is
    // "way", so the pair is no variant.
    const std::string_view rest = std::string_view(longer).substr(shorter.size());
    return std::find(endings.begin(), endings.end(), rest) != endings.end();
}

std::vector<LearnedRuleCandidate> RulePromotion::candidates(const CorrectionAnalysis& analysis, std::int64_t maxWords,
                                                            std::int64_t maxCharacters) {
    std::vector<LearnedRuleCandidate> out;
    for (const auto& span : analysis.spans) {
        if (!span.isLearnable()) continue;
        if (static_cast<std::int64_t>(WordTokenizer::words(span.before).size()) > maxWords) continue;
        if (static_cast<std::int64_t>(WordTokenizer::words(span.after).size()) > maxWords) continue;
        if (length(span.before) > maxCharacters || length(span.after) > maxCharacters) continue;
        // From here on the tests are those of isWorthLearning, so a change to either place belongs
        // in both.
        if (length(span.before) < 2) continue;
        if (!span.after.empty() && length(span.after) < 2) continue;
        if (isInflectionVariant(span.before, span.after)) continue;
        out.push_back({lowercased(span.before), span.after, span.kind, span.leadingContext, span.trailingContext});
    }
    return out;
}

std::vector<Uuid> RulePromotion::reversedRules(const CorrectionAnalysis& analysis,
                                               const std::vector<AppliedRuleMark>& applied) {
    std::vector<Uuid> out;
    if (analysis.spans.empty() || applied.empty()) return out;
    std::vector<std::pair<std::string, std::string>> markKeys;
    markKeys.reserve(applied.size());
    // The pair is stored output first, because a reversal runs backwards: a rule that wrote
    // "Kelvo" for "kelvin" is undone by a span from "Kelvo" to "kelvin". Keys are made once here,
    // as every span is compared with every mark.
    for (const auto& mark : applied) markKeys.emplace_back(personalizationKey(mark.after), personalizationKey(mark.before));
    for (const auto& span : analysis.spans) {
        const std::string sb = personalizationKey(span.before);
        if (sb.empty()) continue;
        const std::string sa = personalizationKey(span.after);
        for (std::size_t i = 0; i < applied.size(); ++i) {
            // Both sides must agree. Changing the rule's output to some third text is a new
            // correction, not a reversal.
            if (markKeys[i].first != sb || markKeys[i].second != sa) continue;
            // A rule applied several times in the dictation has several marks, yet its identifier
            // is reported once.
            if (std::find(out.begin(), out.end(), applied[i].ruleID) == out.end()) out.push_back(applied[i].ruleID);
        }
    }
    return out;
}

} // namespace quillotte

std::size_t std::hash<quillotte::RulePromotion::AppliedRuleMark>::operator()(
    const quillotte::RulePromotion::AppliedRuleMark& m) const noexcept {
    return quillotte::Hasher()
        .combine(m.ruleID)
        .combineHash(quillotte::canonicalHash(m.before))
        .combineHash(quillotte::canonicalHash(m.after))
        .finalize();
}
