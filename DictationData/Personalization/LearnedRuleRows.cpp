/*
 * Reads and changes learned rules as rows of the model context and hands most results out as plain
 * records. Lookups by identifier build on one fetch: existing() turns an empty result into an
 * error, so the methods that edit a row start from it and need no null check. The list readers
 * fetch rows, then filter, and where needed order them, mostly in memory. The edits follow one
 * order: change the row, stamp its time, save, and only then map it to a record, so a caller gets
 * a record only for a change that was saved.
 */
#include "DictationData/Personalization/LearnedRuleRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/RowWithIdentifier.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

#include <algorithm>

namespace quillotte {

namespace {

// Every learned rule, the one changed last first.
tl::expected<std::vector<std::shared_ptr<LearnedRule>>, AnyError> rulesNewestFirst(ModelContext& context) {
    FetchDescriptor<LearnedRule> descriptor;
    // The order comes from the fetch itself, and callers that filter or stable-sort afterwards
    // rely on it for their newest-first promise.
    descriptor.sortBy.emplace_back(LearnedRule::modifiedAt, SortOrder::reverse);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    return std::move(*rows);
}

} // namespace

tl::expected<std::shared_ptr<LearnedRule>, AnyError> LearnedRuleRows::fetchLearnedRule(ModelContext& context,
                                                                                       const Uuid& identifier) {
    // Success with a null pointer means no such row, and an error means the fetch failed; callers
    // have to test both.
    return rowWithIdentifier<LearnedRule>(context, identifier);
}

// Splits the three outcomes of the fetch into two: a failed fetch and a missing row both become
// errors, so a successful result always points to a row.
tl::expected<std::shared_ptr<LearnedRule>, AnyError> LearnedRuleRows::existing(ModelContext& context,
                                                                               const Uuid& identifier) {
    auto row = fetchLearnedRule(context, identifier);
    if (!row) return tl::unexpected(row.error());
    if (!*row) return tl::unexpected(AnyError(StoreError::notFound()));
    return std::move(*row);
}

tl::expected<LearnedRuleRecord, AnyError> LearnedRuleRows::record(ModelContext& context, const Uuid& identifier) {
    auto found = existing(context, identifier);
    if (!found) return tl::unexpected(found.error());
    // The first dereference opens the expected and the second the pointer, which existing() has
    // already shown to be non-null.
    return PersonalRecordMapping::record(**found);
}

// Folding is applied to both sides at comparison time, so stored text keeps its own spelling.
// Nothing here narrows the fetch, so the cost grows with the number of rules. The fetch asks for
// no order either: if two rules fold to the same pair, whichever comes first is returned.
tl::expected<std::shared_ptr<LearnedRule>, AnyError>
LearnedRuleRows::matchingLearnedRule(ModelContext& context, std::string_view before, std::string_view after) {
    const std::string foldedBefore = WordTokenizer::foldedWords(before);
    const std::string foldedAfter = WordTokenizer::foldedWords(after);
    auto rules = context.fetch<LearnedRule>();
    if (!rules) return tl::unexpected(AnyError(rules.error()));
    for (const auto& rule : *rules) {
        if (WordTokenizer::foldedWords(rule->get(LearnedRule::beforeText)) != foldedBefore) continue;
        if (WordTokenizer::foldedWords(rule->get(LearnedRule::afterText)) == foldedAfter) return rule;
    }
    // A null pointer inside a successful result tells callers that they may create the rule.
    return std::shared_ptr<LearnedRule>();
}

bool LearnedRuleRows::isSettled(const LearnedRule& rule) {
    const auto state = rule.state();
    return state == LearnedRuleState::active || state == LearnedRuleState::ignored;
}

tl::expected<std::vector<LearnedRuleRecord>, AnyError>
LearnedRuleRows::inState(ModelContext& context, const std::optional<LearnedRuleState>& state) {
    auto rows = rulesNewestFirst(context);
    if (!rows) return tl::unexpected(rows.error());
    std::vector<LearnedRuleRecord> records;
    // The comparison uses the stored raw value rather than state(), so a row whose raw value
    // equals no known state appears only when no state is asked for.
    for (const auto& row : *rows)
        if (!state || row->get(LearnedRule::stateRawValue) == rawValue(*state))
            records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

tl::expected<std::vector<LearnedRuleRecord>, AnyError> LearnedRuleRows::ofKind(ModelContext& context,
                                                                               CorrectionKind kind) {
    auto rows = rulesNewestFirst(context);
    if (!rows) return tl::unexpected(rows.error());
    std::vector<std::shared_ptr<LearnedRule>> ofKind;
    for (const auto& row : *rows)
        if (row->kind() == kind) ofKind.push_back(row);
    // Newest change first already; the stable sort keeps that among equals.
    std::stable_sort(ofKind.begin(), ofKind.end(), [](const auto& a, const auto& b) {
        // Only the count is compared. Rules counted 2, 5 and 2, changed on days 9, 8 and 7, come
        // out as the 5, then the 2 of day 9, then the 2 of day 7.
        return a->get(LearnedRule::occurrences) > b->get(LearnedRule::occurrences);
    });
    std::vector<LearnedRuleRecord> records;
    for (const auto& row : ofKind) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

tl::expected<std::vector<std::pair<std::string, std::string>>, AnyError>
LearnedRuleRows::pendingRecognitionFixes(ModelContext& context, std::int64_t limit) {
    auto rows = context.fetch<LearnedRule>();
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<std::shared_ptr<LearnedRule>> kept;
    for (const auto& row : *rows) {
        if (row->kind() != CorrectionKind::recognitionFix || isSettled(*row)) continue;
        const std::string before = row->get(LearnedRule::beforeText);
        const std::string after = row->get(LearnedRule::afterText);
        // Stored text is tested again on reading, so a row that fails the test stays in the store
        // but is not offered as a fix.
        if (before.empty() || after.empty() || !RulePromotion::isWorthLearning(before, after)) continue;
        kept.push_back(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        // This fetch has no order of its own, so the comparison has to settle ties itself: with
        // equal counts the later change goes first.
        const auto oa = a->get(LearnedRule::occurrences), ob = b->get(LearnedRule::occurrences);
        if (oa != ob) return oa > ob;
        return a->get(LearnedRule::modifiedAt) > b->get(LearnedRule::modifiedAt);
    });
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& row : kept) {
        // The limit is tested before a pair is added, so zero or a negative limit gives an empty
        // list. It cuts after sorting, which keeps the most seen pairs.
        if (static_cast<std::int64_t>(pairs.size()) >= limit) break;
        pairs.emplace_back(row->get(LearnedRule::beforeText), row->get(LearnedRule::afterText));
    }
    return pairs;
}

tl::expected<std::vector<ReplacementRule>, AnyError> LearnedRuleRows::activeReplacementRules(ModelContext& context) {
    FetchDescriptor<LearnedRule> active;
    // The predicate works on the stored column, so the state is turned into its raw string before
    // it is compared.
    active.predicate = LearnedRule::stateRawValue == std::string(rawValue(LearnedRuleState::active));
    auto learned = context.fetch(active);
    if (!learned) return tl::unexpected(AnyError(learned.error()));
    std::vector<ReplacementRule> rules;
    for (const auto& rule : *learned) {
        // An empty before text gives a replacement nothing to look for, so such a rule is left out
        // even when active.
        if (rule->get(LearnedRule::beforeText).empty()) continue;
        // The row's identifier travels with the replacement, which ties it back to the learned
        // rule it came from.
        rules.push_back(ReplacementRule{rule->get(LearnedRule::identifier), rule->get(LearnedRule::beforeText),
                                        rule->get(LearnedRule::afterText), true, false});
    }
    return rules;
}

// Counts one more reversal and lets the promotion rules choose the state from the new totals.
// isSettled() is not asked, so the state of an active or ignored rule is worked out again as well.
tl::expected<LearnedRuleRecord, AnyError> LearnedRuleRows::reverse(ModelContext& context, const Uuid& identifier,
                                                                   Date date) {
    auto found = existing(context, identifier);
    if (!found) return tl::unexpected(found.error());
    LearnedRule& rule = **found;
    RuleEvidence evidence = rule.evidence();
    evidence.reversals += 1;
    rule.setEvidence(evidence);
    rule.set(LearnedRule::modifiedAt, date);
    // The state has to be computed after the increment, or it would lag one reversal behind.
    rule.setState(RulePromotion::state(evidence));
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization").notice("rule reversed reversals=%{public}ld", evidence.reversals);
    return PersonalRecordMapping::record(rule);
}

// Sets the state directly and leaves the evidence as it is, so a later reverse() can replace this
// choice with a state derived from the counts.
tl::expected<LearnedRuleRecord, AnyError> LearnedRuleRows::setState(ModelContext& context, LearnedRuleState state,
                                                                    const Uuid& identifier, Date date) {
    auto found = existing(context, identifier);
    if (!found) return tl::unexpected(found.error());
    LearnedRule& rule = **found;
    rule.setState(state);
    rule.set(LearnedRule::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return PersonalRecordMapping::record(rule);
}

tl::expected<void, AnyError> LearnedRuleRows::remove(ModelContext& context, const Uuid& identifier) {
    // The fetch result is passed on unopened, so a failed fetch and a missing row are both left to
    // deleteByIdentifier.
    return deleteByIdentifier(context, fetchLearnedRule(context, identifier));
}

} // namespace quillotte
