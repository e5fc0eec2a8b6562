/*
 * Collects evidence for learned rules: each sighting of a correction either creates a rule or
 * strengthens the one that matches it. The counts are updated first, the state is then derived
 * from them, and an example with some surrounding words is added while the rule still has room. A
 * single save at the end covers the rule and its example, and the returned record shows the rule
 * after the update.
 */
#include "DictationData/Personalization/LearnedRuleEvidence.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationData/Personalization/LearnedRuleRows.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

tl::expected<LearnedRuleRecord, AnyError>
LearnedRuleEvidence::record(ModelContext& context, const LearnedRuleCandidate& candidate, const Uuid& sessionIdentifier,
                            bool requiresApproval, const std::string& deviceName, Date date) {
    // A rule is recognised by its pair of texts, before and after, and not by kind, session or
    // device.
    auto found = LearnedRuleRows::matchingLearnedRule(context, candidate.before, candidate.after);
    if (!found) return tl::unexpected(found.error());
    std::shared_ptr<LearnedRule> rule = *found;
    if (!rule) {
        // Kind and source device are set only on creation. A later sighting from another device
        // adds evidence but leaves both as they were.
        rule = std::make_shared<LearnedRule>(Uuid::random(), candidate.before, candidate.after, date);
        rule->setKind(candidate.kind);
        rule->set(LearnedRule::sourceDeviceName, deviceName);
        context.insert(rule);
    }
    // Must be worked out before the session is overwritten below, or no sighting would ever look
    // new. Sightings in sessions A, A and B give three occurrences and two sessions.
    const bool newSession = rule->get(LearnedRule::lastSessionIdentifier) != std::optional<Uuid>(sessionIdentifier);
    RuleEvidence evidence = rule->evidence();
    evidence.occurrences += 1;
    // The test for zero covers a rule whose last session already matches but whose session count
    // was never raised; after a sighting the count is at least 1.
    if (newSession || evidence.distinctSessions == 0) evidence.distinctSessions += 1;
    rule->setEvidence(evidence);
    rule->set(LearnedRule::lastSessionIdentifier, std::optional<Uuid>(sessionIdentifier));
    rule->set(LearnedRule::modifiedAt, date);
    // Evidence goes on counting for settled rules and those the user added, but it no longer moves
    // their state. For the others the state changes only when the promotion yields one.
    if (!LearnedRuleRows::isSettled(*rule) && !rule->get(LearnedRule::isUserAdded))
        if (auto promoted = RulePromotion::stateAwaitingReview(evidence, requiresApproval)) rule->setState(*promoted);
    // Added before the save, so the example is stored together with the counts it belongs to.
    addRuleExample(context, candidate, *rule, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization")
        .info("rule evidence occurrences=%{public}ld sessions=%{public}ld state=%{public}s",
              rule->get(LearnedRule::occurrences), rule->get(LearnedRule::distinctSessions),
              rule->get(LearnedRule::stateRawValue));
    return PersonalRecordMapping::record(*rule);
}

// Cuts a text to the configured number of words, from its end or its start. If the limit were 3,
// "a b c d e" would give "c d e" from the end and "a b c" from the start. Shorter texts keep all
// their words, and a text without words gives an empty string.
std::string LearnedRuleEvidence::contextWindow(std::string_view text, bool fromEnd) {
    const std::vector<std::string> words = WordTokenizer::tokenize(text).words;
    const auto keep = static_cast<std::size_t>(SchemaLimits::exampleContextWords);
    std::size_t first = 0, last = words.size();
    if (words.size() > keep) {
        if (fromEnd)
            first = words.size() - keep;
        else
            last = keep;
    }
    std::string joined;
    // Words are joined by single spaces, so the original spacing and line breaks between them are
    // not kept.
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) joined += ' ';
        joined += words[i];
    }
    return joined;
}

// The rule must already be owned by a shared pointer, as it is when record passes it, because
// shared_from_this is called on it below.
void LearnedRuleEvidence::addRuleExample(ModelContext& context, const LearnedRuleCandidate& candidate,
                                         LearnedRule& rule, Date date) {
    const auto examples = rule.get(LearnedRule::examples);
    // The first two examples stay for good; later sightings only raise the counts.
    if (examples && examples->size() >= 2) return;
    auto example = std::make_shared<LearnedRuleExample>(Uuid::random(), date);
    example->set(LearnedRuleExample::beforeSpan, candidate.before);
    example->set(LearnedRuleExample::afterSpan, candidate.after);
    // Both windows keep the words next to the corrected span: the last ones of the text before it
    // and the first ones of the text after it.
    example->set(LearnedRuleExample::leadingContext, contextWindow(candidate.leadingContext, true));
    example->set(LearnedRuleExample::trailingContext, contextWindow(candidate.trailingContext, false));
    context.insert(example);
    // Setting the owner also puts the example in the rule's list.
    example->set(LearnedRuleExample::rule, std::static_pointer_cast<LearnedRule>(rule.shared_from_this()));
}

} // namespace quillotte
