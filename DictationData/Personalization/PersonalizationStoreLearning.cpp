/*
 * Keeps the corrections learned from the user: it lists them, counts sightings and reversals,
 * changes their state and takes in misheard pairs entered directly. A write hops to the executor,
 * finds its row by identifier or by its pair of texts, changes the row in memory, saves once and,
 * unless it was a deletion, answers with a record mapped from that row. RulePromotion turns the
 * evidence into a state, but sightings leave settled and user-added rules where they are.
 * pendingRecognitionFixes picks out the unsettled recognition fixes, and mishearings reshapes them
 * for the clean-up.
 */
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

#include <algorithm>

namespace quillotte {

namespace {

// Names the entity, so the error tells a missing learned rule from other missing rows.
AnyError ruleNotFound() { return AnyError(StoreError::notFound(StoreError::Entity::learnedRule)); }

// Settled means that a decision stands: the rule is in use or was set aside. recordRuleEvidence
// goes on counting such a rule but leaves its state alone, and pendingRecognitionFixes leaves it
// out. A suggested rule is not settled.
bool isSettled(const LearnedRule& rule) {
    const auto state = rule.state();
    return state == LearnedRuleState::active || state == LearnedRuleState::ignored;
}

// Every learned rule, the one changed last first.
tl::expected<std::vector<std::shared_ptr<LearnedRule>>, AnyError>
rulesNewestFirst(tl::expected<ModelContext*, AnyError> context) {
    // Takes the context still wrapped in its result, so that callers can pass workingContext()
    // directly and a failure to get one comes back through the same path as a failed fetch.
    if (!context) return tl::unexpected(context.error());
    FetchDescriptor<LearnedRule> descriptor;
    // learnedRulesOfKind depends on this order for its ties, so changing it here changes that list
    // as well.
    descriptor.sortBy.emplace_back(LearnedRule::modifiedAt, SortOrder::reverse);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    return std::move(*rows);
}

} // namespace

// Returns the row together with the context it was fetched from, because the caller has to save
// through that same context. On success the row is not null, so callers use it without a further
// check.
tl::expected<PersonalizationStore::ExistingLearnedRule, AnyError>
PersonalizationStore::existingLearnedRule(const Uuid& identifier) {
    auto context = workingContext();
    if (!context) return tl::unexpected(context.error());
    auto row = fetchLearnedRule(**context, identifier);
    if (!row) return tl::unexpected(row.error());
    // A fetch that works but finds nothing gives an empty pointer, not an error. This second check
    // turns that into notFound; without it callers would dereference null.
    if (!*row) return tl::unexpected(ruleNotFound());
    return ExistingLearnedRule{*context, std::move(*row)};
}

PersonalizationStore::Result<std::vector<LearnedRuleRecord>> PersonalizationStore::learnedRules(
    std::optional<LearnedRuleState> state) {
    co_await hop(executor());
    auto rows = rulesNewestFirst(workingContext());
    if (!rows) co_return tl::unexpected(rows.error());
    std::vector<LearnedRuleRecord> records;
    // Filters in memory after the sorted fetch, which keeps the newest-first order. Without a
    // state every row passes; with one, the stored raw value is compared with the raw value of the
    // state asked for.
    for (const auto& row : *rows)
        if (!state || row->get(LearnedRule::stateRawValue) == rawValue(*state))
            records.push_back(PersonalRecordMapping::record(*row));
    co_return records;
}

PersonalizationStore::Result<std::vector<LearnedRuleRecord>> PersonalizationStore::learnedRulesOfKind(
    CorrectionKind kind) {
    co_await hop(executor());
    auto rows = rulesNewestFirst(workingContext());
    if (!rows) co_return tl::unexpected(rows.error());
    std::vector<std::shared_ptr<LearnedRule>> ofKind;
    for (const auto& row : *rows)
        if (row->kind() == kind) ofKind.push_back(row);
    // Newest change first already; the stable sort keeps that among equals.
    std::stable_sort(ofKind.begin(), ofKind.end(), [](const auto& a, const auto& b) {
        // Strictly greater, as a sort comparison must be. If the rows arrive as Wednesday with 5,
        // Tuesday with 3 and Monday with 5, the result is Wednesday, Monday, Tuesday: the two
        // fives keep their newest-first order.
        return a->get(LearnedRule::occurrences) > b->get(LearnedRule::occurrences);
    });
    std::vector<LearnedRuleRecord> records;
    for (const auto& row : ofKind) records.push_back(PersonalRecordMapping::record(*row));
    co_return records;
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::learnedRuleRecord(Uuid identifier) {
    co_await hop(executor());
    auto found = existingLearnedRule(identifier);
    if (!found) co_return tl::unexpected(found.error());
    // Copies the context pointer and the shared pointer out of the result, so the row stays alive
    // for as long as this coroutine uses it.
    auto [context, row] = *found;
    co_return PersonalRecordMapping::record(*row);
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::recordRuleEvidence(
    LearnedRuleCandidate candidate, Uuid sessionIdentifier, bool requiresApproval, std::string deviceName, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    // Looks for an existing rule by its pair of texts, so that repeated sightings add to one row.
    // An empty pointer means that the pair is new; an error means that the search itself failed.
    auto found = matchingLearnedRule(c, candidate.before, candidate.after);
    if (!found) co_return tl::unexpected(found.error());
    std::shared_ptr<LearnedRule> rule = *found;
    // Kind and device name are set only when the rule is made. A later sighting from another
    // device or with another kind leaves both as they were.
    if (!rule) {
        rule = std::make_shared<LearnedRule>(Uuid::random(), candidate.before, candidate.after, date);
        rule->setKind(candidate.kind);
        rule->set(LearnedRule::sourceDeviceName, deviceName);
        c.insert(rule);
    }
    // Must be read before the last session is overwritten further down, or every sighting would
    // look like a repeat. A rule with no session yet holds an empty optional, which differs from
    // any identifier and so counts as new.
    const bool newSession = rule->get(LearnedRule::lastSessionIdentifier) != std::optional<Uuid>(sessionIdentifier);
    RuleEvidence evidence = rule->evidence();
    evidence.occurrences += 1;
    // Starting from zero counts, sightings in sessions A, A, B give three occurrences and two
    // sessions. The test for zero covers a rule whose last session matches although none was
    // counted: it still ends up with at least one.
    if (newSession || evidence.distinctSessions == 0) evidence.distinctSessions += 1;
    rule->setEvidence(evidence);
    rule->set(LearnedRule::lastSessionIdentifier, std::optional<Uuid>(sessionIdentifier));
    rule->set(LearnedRule::modifiedAt, date);
    // Promotion works on the evidence including this sighting. It may return nothing, in which
    // case the state stays as it is. Settled rules are skipped so that more sightings cannot undo
    // a decision, and user-added ones so that counting does not move them.
    if (!isSettled(*rule) && !rule->get(LearnedRule::isUserAdded))
        if (auto promoted = RulePromotion::stateAwaitingReview(evidence, requiresApproval)) rule->setState(*promoted);
    // Added before the save, so that the example and the new counts are stored together.
    addRuleExample(c, candidate, *rule, date);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // Logs only counts and the state, all marked public. The texts of the correction are the
    // user's words and stay out of the log.
    platform::Logger("Personalization")
        .info("rule evidence occurrences=%{public}ld sessions=%{public}ld state=%{public}s",
              rule->get(LearnedRule::occurrences), rule->get(LearnedRule::distinctSessions),
              rule->get(LearnedRule::stateRawValue));
    co_return PersonalRecordMapping::record(*rule);
}

// Counts one reversal and lets the evidence decide the state again. The other counts are kept, so
// earlier sightings still weigh in the result.
PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::reverseLearnedRule(Uuid identifier, Date date) {
    co_await hop(executor());
    auto found = existingLearnedRule(identifier);
    if (!found) co_return tl::unexpected(found.error());
    auto [context, row] = *found;
    LearnedRule& rule = *row;
    RuleEvidence evidence = rule.evidence();
    evidence.reversals += 1;
    rule.setEvidence(evidence);
    rule.set(LearnedRule::modifiedAt, date);
    // Set after the reversal has been counted, so that the decision takes it into account. Unlike
    // in recordRuleEvidence there is no test for settled rules: an active rule has to be able to
    // lose its state here.
    rule.setState(RulePromotion::state(evidence));
    if (auto saved = context->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization").notice("rule reversed reversals=%{public}ld", evidence.reversals);
    co_return PersonalRecordMapping::record(rule);
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::setLearnedRuleState(LearnedRuleState state,
                                                                                         Uuid identifier, Date date) {
    co_await hop(executor());
    auto found = existingLearnedRule(identifier);
    if (!found) co_return tl::unexpected(found.error());
    auto [context, row] = *found;
    // Takes the requested state as it is, without asking RulePromotion and without touching the
    // evidence. A rule set to active or ignored is settled from then on, so later sightings do not
    // move it.
    row->setState(state);
    // The new date also moves the rule to the front of the newest-first lists when the date is the
    // latest one.
    row->set(LearnedRule::modifiedAt, date);
    if (auto saved = context->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return PersonalRecordMapping::record(*row);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteLearnedRule(Uuid identifier) {
    co_await hop(executor());
    auto found = existingLearnedRule(identifier);
    if (!found) co_return tl::unexpected(found.error());
    auto [context, row] = *found;
    // The local shared pointer keeps the object valid past its removal. The deletion counts as
    // done only once the save below succeeds; otherwise the save's error is the answer.
    context->remove(row);
    if (auto saved = context->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

PersonalizationStore::Result<std::vector<std::pair<std::string, std::string>>>
PersonalizationStore::pendingRecognitionFixes(std::int64_t limit) {
    co_await hop(executor());
    std::vector<std::pair<std::string, std::string>> pairs;
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // Fetches all rules without a limit, because the filters and the sort below run in memory.
    // Limiting the fetch would let rows that are filtered out use up places.
    auto rows = (*context)->fetch<LearnedRule>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<std::shared_ptr<LearnedRule>> kept;
    for (const auto& row : *rows) {
        if (row->kind() != CorrectionKind::recognitionFix || isSettled(*row)) continue;
        const std::string before = row->get(LearnedRule::beforeText);
        const std::string after = row->get(LearnedRule::afterText);
        // Stored rules are tested again, as recordRuleEvidence stores a pair without this test.
        // Rows with an empty side are dropped first, since they offer no usable pair.
        if (before.empty() || after.empty() || !RulePromotion::isWorthLearning(before, after)) continue;
        kept.push_back(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        const auto oa = a->get(LearnedRule::occurrences), ob = b->get(LearnedRule::occurrences);
        // The date decides only between equal counts: a rule seen four times comes before one seen
        // twice, however recent the second is.
        if (oa != ob) return oa > ob;
        return a->get(LearnedRule::modifiedAt) > b->get(LearnedRule::modifiedAt);
    });
    for (const auto& row : kept) {
        // The size is cast to signed so that a negative limit compares correctly: zero or less
        // gives an empty list. With a limit of 2 and three rules kept, the third and least seen
        // one is left out.
        if (static_cast<std::int64_t>(pairs.size()) >= limit) break;
        pairs.emplace_back(row->get(LearnedRule::beforeText), row->get(LearnedRule::afterText));
    }
    co_return pairs;
}

PersonalizationStore::Result<std::vector<CleanupMishearing>> PersonalizationStore::mishearings(std::int64_t limit) {
    // The awaited method does its own hop and applies the limit; the rest only moves strings that
    // this coroutine owns.
    auto pairs = co_await pendingRecognitionFixes(limit);
    if (!pairs) co_return tl::unexpected(pairs.error());
    std::vector<CleanupMishearing> found;
    for (auto& [heard, meant] : *pairs) found.push_back(CleanupMishearing{std::move(heard), std::move(meant)});
    co_return found;
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::addMishearing(std::string heard, std::string meant,
                                                                                  MishearingOrigin origin,
                                                                                  std::string deviceName, Date date) {
    co_await hop(executor());
    // Trimming comes first so that all later checks, the search and the stored row use the same
    // text. A word of spaces only becomes empty and is refused below.
    const std::string heardWord = trimmingWhiteSpaceAndNewlines(heard);
    const std::string meantWord = trimmingWhiteSpaceAndNewlines(meant);
    const auto refuse = [](std::string message) { return tl::unexpected(AnyError(StoreError::refused(std::move(message)))); };
    if (heardWord.empty() || meantWord.empty()) co_return refuse("Fill in both words.");
    // Lengths are counted in characters and not bytes, so accented letters do not use up the limit
    // faster. A word of exactly the maximum length passes.
    if (static_cast<std::int64_t>(characterCount(heardWord)) > SchemaLimits::maxTermLength)
        co_return tl::unexpected(AnyError(StoreError::tooLong("misheard word", SchemaLimits::maxTermLength)));
    if (static_cast<std::int64_t>(characterCount(meantWord)) > SchemaLimits::maxTermLength)
        co_return tl::unexpected(AnyError(StoreError::tooLong("word you mean", SchemaLimits::maxTermLength)));
    // Compares folded words instead of raw strings, so a pair whose difference disappears in
    // folding is refused as no correction at all.
    if (WordTokenizer::foldedWords(heardWord) == WordTokenizer::foldedWords(meantWord))
        co_return refuse("Those are the same word.");
    // The inflection test only chooses the sentence to show; the pair is refused either way. The
    // sentence about letters is the fallback for every other pair that is not worth learning.
    if (!RulePromotion::isWorthLearning(heardWord, meantWord)) {
        if (RulePromotion::isInflectionVariant(heardWord, meantWord))
            co_return refuse("Those two differ only by an ending, which is grammar rather than hearing.");
        co_return refuse("Both words need at least 2 letters.");
    }

    // The context is requested only after all checks on the words have passed, so a refused pair
    // reads and writes nothing.
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    auto found = matchingLearnedRule(c, heardWord, meantWord);
    if (!found) co_return tl::unexpected(found.error());
    if (const auto& rule = *found) {
        // An active rule already does what the user asks for. It is returned as it is, without a
        // save or a new date, since setting it to suggested would switch it off.
        if (rule->state() == LearnedRuleState::active) co_return PersonalRecordMapping::record(*rule);
        // An ignored rule comes back as a suggestion here, as the user has now asked for the pair.
        // The mark for user-added rules keeps recordRuleEvidence from promoting it later. Its
        // kind, origin and device name are left alone.
        rule->set(LearnedRule::isUserAdded, true);
        rule->setState(LearnedRuleState::suggested);
        rule->set(LearnedRule::modifiedAt, date);
        if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
        co_return PersonalRecordMapping::record(*rule);
    }

    // The heard side is stored in lower case while the meant side keeps its spelling: "Kwil" and
    // "Quill" become "kwil" and "Quill". The meant text is what the user wants to see written, so
    // its capitals matter.
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), lowercased(heardWord), meantWord, date);
    rule->setKind(CorrectionKind::recognitionFix);
    // Set for both origins; a pair mined from history is told apart only by the next field.
    rule->set(LearnedRule::isUserAdded, true);
    rule->set(LearnedRule::isMinedFromHistory, origin == MishearingOrigin::minedFromHistory);
    // Together with the kind set above, this state lets pendingRecognitionFixes pick up the pair,
    // as it takes recognition fixes that are not settled.
    rule->setState(LearnedRuleState::suggested);
    rule->set(LearnedRule::sourceDeviceName, deviceName);
    rule->set(LearnedRule::modifiedAt, date);
    c.insert(rule);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    platform::Logger log("Personalization");
    // The rule is stored: a count that fails now only costs the log its number.
    if (auto count = c.fetchCount<LearnedRule>())
        log.info("mishearing added origin=%{public}s rules=%{public}ld", rawValue(origin), *count);
    else
        log.error("mishearing added origin=%{public}s, the rules could not be counted, code %{public}ld",
                  rawValue(origin), errorCode(count.error()));
    // Reached whether or not the count worked, because the save has already succeeded by then.
    co_return PersonalRecordMapping::record(*rule);
}

} // namespace quillotte
