/*
 * Turns one finished correction into learning results: the analysis, the applied rules the user
 * reversed, and candidates for new rules. Reversals are worked out before candidates, because
 * undoing a rule looks like a new rule in the opposite direction. A separate step decides which
 * marks count as applied, by looking for their words in the inserted text and the raw transcript.
 */
#include "DictationCore/Personalization/CorrectionLearning.h"

#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {
namespace {

std::vector<std::string> lowerWords(std::string_view text) {
    std::vector<std::string> words = WordTokenizer::words(text);
    // Normalized so that the plain string comparison in containsRun also matches differently
    // encoded accents.
    for (auto& w : words) w = nfc(lowercased(w));
    return words;
}

bool containsRun(const std::vector<std::string>& haystack, const std::vector<std::string>& run) {
    // std::search finds an empty run at the start, so a mark without words would otherwise match.
    if (run.empty() || run.size() > haystack.size()) return false;
    return std::search(haystack.begin(), haystack.end(), run.begin(), run.end()) != haystack.end();
}

} // namespace

bool operator==(const CorrectionLearningInput& a, const CorrectionLearningInput& b) {
    return canonicallyEqual(a.insertedText, b.insertedText) && canonicallyEqual(a.finalText, b.finalText) &&
           a.sessionIdentifier == b.sessionIdentifier && a.appliedRules == b.appliedRules;
}

bool operator==(const CorrectionLearning::RuleCandidateMark& a, const CorrectionLearning::RuleCandidateMark& b) {
    return a.ruleID == b.ruleID && canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after);
}

const CorrectionLearningOutcome& CorrectionLearningOutcome::empty() {
    static const CorrectionLearningOutcome outcome;
    return outcome;
}

std::string CorrectionLearning::ruleKey(std::string_view x, std::string_view y) {
    // The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would give the
    // same key.
    return personalizationKey(x) + "\x1F" + personalizationKey(y);
}

CorrectionLearningOutcome CorrectionLearning::learn(const CorrectionLearningInput& input) {
    CorrectionLearningOutcome outcome;
    outcome.analysis = CorrectionClassifier::analyze(input.insertedText, input.finalText, 3);
    outcome.reversedRuleIdentifiers = RulePromotion::reversedRules(outcome.analysis, input.appliedRules);

    std::unordered_set<std::string> blocked;
    for (const auto& mark : input.appliedRules) {
        const auto& reversed = outcome.reversedRuleIdentifiers;
        // The key is built from after to before. If a rule wrote "p.m." for "pm" and the user
        // restored "pm", the candidate from "p.m." to "pm" is held back.
        if (std::find(reversed.begin(), reversed.end(), mark.ruleID) != reversed.end())
            blocked.insert(ruleKey(mark.after, mark.before));
    }
    for (auto& candidate : RulePromotion::candidates(outcome.analysis, 4, 60))
        if (!blocked.contains(ruleKey(candidate.before, candidate.after)))
            outcome.candidates.push_back(std::move(candidate));
    return outcome;
}

std::vector<RulePromotion::AppliedRuleMark> CorrectionLearning::matchAppliedRules(
    const std::vector<RuleCandidateMark>& marks, std::string_view rawTranscript, std::string_view insertedText) {
    std::vector<RulePromotion::AppliedRuleMark> out;
    if (marks.empty()) return out;
    const std::vector<std::string> inserted = lowerWords(insertedText);
    const std::vector<std::string> raw = lowerWords(rawTranscript);
    for (const auto& mark : marks) {
        if (!containsRun(inserted, lowerWords(mark.after))) continue;
        // A transcript without words cannot disprove a mark, so then the match in the inserted
        // text is enough.
        if (!raw.empty() && !containsRun(raw, lowerWords(mark.before))) continue;
        out.push_back({mark.ruleID, mark.before, mark.after});
    }
    return out;
}

} // namespace quillotte

// Uses canonical hashes because equality compares both texts canonically.
std::size_t std::hash<quillotte::CorrectionLearning::RuleCandidateMark>::operator()(
    const quillotte::CorrectionLearning::RuleCandidateMark& m) const noexcept {
    return quillotte::Hasher()
        .combine(m.ruleID)
        .combineHash(quillotte::canonicalHash(m.before))
        .combineHash(quillotte::canonicalHash(m.after))
        .finalize();
}
