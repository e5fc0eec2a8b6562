/*
 * Stores the user's clean-up rules and custom writing kinds. One CleanupRule table holds two sorts
 * of row: own rules, with an empty builtInKey, and switches that turn a built-in rule off, with
 * the key filled in. Saving validates against the other rows in the same context before it inserts
 * or changes anything, so a refused change leaves no pending edit behind. A built-in rule without
 * a switch row counts as on, which is why enabling or restoring deletes rows. Lists are ordered by
 * a stored position and then by creation date.
 */
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Personalization/CustomKindLimits.h"
#include "DictationCore/Personalization/CustomKindMark.h"
#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <unordered_map>

namespace quillotte {

// --- Clean-up rules ---

tl::expected<std::vector<CleanupRuleRecord>, AnyError> PersonalizationStore::rulesOfSubject(
    ModelContext& context, const std::optional<std::string>& subject) {
    // Shared by the two list methods and by saveCleanupRule. No subject means the rules of all
    // subjects; switch rows are included in either case.
    FetchDescriptor<CleanupRule> descriptor;
    if (subject) descriptor.predicate = CleanupRule::subjectKey == *subject;
    // Positions are counted within a subject, so a list of all subjects interleaves them: subjects
    // with positions 0, 1 and 0, 1 come out as both zeros, then both ones. The creation date
    // decides between equal positions.
    descriptor.sortBy.emplace_back(CleanupRule::order);
    descriptor.sortBy.emplace_back(CleanupRule::createdAt);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<CleanupRuleRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

PersonalizationStore::Result<std::vector<CleanupRuleRecord>> PersonalizationStore::cleanupRulesMatching(
    std::string subjectKey) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // The helper's result is passed on as it is, with its error if the fetch failed.
    co_return rulesOfSubject(**context, subjectKey);
}

PersonalizationStore::Result<std::vector<CleanupRuleRecord>> PersonalizationStore::cleanupRules() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    co_return rulesOfSubject(**context, std::nullopt);
}

// Rewrites an own rule or adds a new one, and returns the identifier actually used. That can
// differ from the one passed in, so callers should go on with the returned value.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveCleanupRule(std::optional<Uuid> identifier,
                                                                         std::string subjectKey, std::string text,
                                                                         bool isEnabled, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    // The trimmed text is what gets validated, stored and measured for the log, so surrounding
    // white space never reaches the row.
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    // Only an own rule of this subject is rewritten. Any other record with
    // that identifier (a rule of another subject, a built-in switch) stays as
    // it is, and the text becomes a new rule of this subject.
    std::shared_ptr<CleanupRule> row;
    // Remembers that the identifier belongs to a record that must stay untouched. The new rule
    // then gets a random identifier, since reusing this one would give two records the same
    // identity.
    bool identifierTaken = false;
    if (identifier) {
        FetchDescriptor<CleanupRule> byIdentifier;
        byIdentifier.predicate = CleanupRule::identifier == *identifier;
        byIdentifier.fetchLimit = 1;
        if (auto found = c.fetch(byIdentifier); found && !found->empty()) {
            const auto& candidate = found->front();
            if (candidate->get(CleanupRule::subjectKey) == subjectKey &&
                candidate->get(CleanupRule::builtInKey).empty())
                row = candidate;
            else
                identifierTaken = true;
        }
    }
    // Collects the texts to validate against and the highest position in one pass. Switch rows are
    // skipped, and so is the rule being edited, which would otherwise be compared with its own
    // stored text.
    auto subject = rulesOfSubject(c, subjectKey);
    if (!subject) co_return tl::unexpected(subject.error());
    std::vector<std::string> others;
    std::optional<std::int64_t> highestOrder;
    for (const CleanupRuleRecord& rule : *subject) {
        if (!rule.isOwnRule()) continue;
        if (row && rule.id == row->get(CleanupRule::identifier)) continue;
        others.push_back(rule.text);
        // The first own rule seeds the maximum with its own order, so no starting value has to be
        // assumed.
        highestOrder = std::max(highestOrder.value_or(rule.order), rule.order);
    }
    // A true result means there is a problem. The last argument tells the validation whether a
    // rule is being added (true) or rewritten (false).
    if (CleanupRuleBook::validateOwnRule(trimmed, others, !row))
        co_return tl::unexpected(AnyError(StoreError::refused(std::string(CleanupRuleBook::storeRefusalMessage))));
    // An identifier the store does not know yet is kept for the new rule. The rule goes to the end
    // of its subject: after own rules at 0, 2 and 5 it gets 6, and the first one gets 0. An edited
    // rule skips this block and keeps its place.
    if (!row) {
        row = std::make_shared<CleanupRule>(identifierTaken ? Uuid::random() : identifier.value_or(Uuid::random()),
                                            subjectKey, "", "", true, highestOrder ? *highestOrder + 1 : 0, date);
        c.insert(row);
    }
    row->set(CleanupRule::subjectKey, subjectKey);
    row->set(CleanupRule::builtInKey, std::string());
    row->set(CleanupRule::text, trimmed);
    row->set(CleanupRule::isEnabled, isEnabled);
    row->set(CleanupRule::modifiedAt, date);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // Only the subject and the text's length are logged, not the rule itself.
    platform::Logger("Personalization")
        .info("clean-up rule saved subject=%{public}s length=%{public}ld", subjectKey,
              static_cast<std::int64_t>(characterCount(trimmed)));
    co_return row->get(CleanupRule::identifier);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteCleanupRule(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<CleanupRule> byIdentifier;
    byIdentifier.predicate = CleanupRule::identifier == identifier;
    byIdentifier.fetchLimit = 1;
    auto rows = (*context)->fetch(byIdentifier);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    // A missing rule is reported as notFound, so deleting the same identifier a second time fails.
    if (rows->empty()) co_return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::cleanupRule)));
    (*context)->remove(rows->front());
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// Turns a built-in rule on or off for one subject. The stored state is the switch row itself: no
// row means on, a disabled row means off.
PersonalizationStore::Result<void> PersonalizationStore::setBuiltInRule(std::string subjectKey, std::string builtInKey,
                                                                        bool isEnabled, Date date) {
    co_await hop(executor());
    // An empty key would select the subject's own rules.
    if (builtInKey.empty()) co_return tl::unexpected(AnyError(StoreError::refused("That is not a built-in rule.")));
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    FetchDescriptor<CleanupRule> switches;
    switches.predicate = CleanupRule::subjectKey == subjectKey && CleanupRule::builtInKey == builtInKey;
    // There is no fetch limit, because more than one switch may exist for the same rule. Enabling
    // has to remove them all, or a leftover row would keep the rule off.
    auto rows = c.fetch(switches);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    if (isEnabled) {
        for (const auto& row : *rows) c.remove(row);
    } else if (!rows->empty()) {
        // Switching off a rule that is already off adds no second row; it only renews the
        // modification date.
        for (const auto& row : *rows) {
            row->set(CleanupRule::isEnabled, false);
            row->set(CleanupRule::modifiedAt, date);
        }
    } else {
        // A switch has no text of its own and uses position 0. Its position does not affect new
        // own rules, because saveCleanupRule leaves switches out when it looks for the highest
        // one.
        c.insert(std::make_shared<CleanupRule>(Uuid::random(), subjectKey, builtInKey, "", false, 0, date));
    }
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

PersonalizationStore::Result<void> PersonalizationStore::restoreBuiltInRules(std::string subjectKey) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<CleanupRule> subject;
    subject.predicate = CleanupRule::subjectKey == subjectKey;
    auto rows = (*context)->fetch(subject);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    // Only rows with a built-in key go, so the user's own rules for the subject survive. A subject
    // without switches ends in success with nothing removed.
    for (const auto& row : *rows)
        if (!row->get(CleanupRule::builtInKey).empty()) (*context)->remove(row);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// --- Custom writing kinds ---

PersonalizationStore::Result<std::vector<CustomKindRecord>> PersonalizationStore::customKinds() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<CustomKind> descriptor;
    // reorderCustomKinds writes this position; the creation date settles kinds that share one.
    descriptor.sortBy.emplace_back(CustomKind::sortOrder);
    descriptor.sortBy.emplace_back(CustomKind::createdAt);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<CustomKindRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    co_return records;
}

// Creates or updates a kind. Name and rule lengths are checked before the context is opened, then
// the mark, then the number of kinds, and the first failure is returned.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveCustomKind(KindChange change, Date date) {
    co_await hop(executor());
    // Wraps a message as a refusal, so each check below can return it in one expression.
    const auto refuse = [](std::string message) { return tl::unexpected(AnyError(StoreError::refused(std::move(message)))); };
    const std::string name = trimmingWhiteSpaceAndNewlines(change.name);
    if (name.empty()) co_return refuse("Give the kind a name.");
    if (static_cast<std::int64_t>(characterCount(name)) > CustomKindLimits::maximumNameLength)
        co_return tl::unexpected(AnyError(StoreError::tooLong("name", CustomKindLimits::maximumNameLength)));
    // One rule that is too long refuses the whole change. The rules are measured as passed,
    // without the trimming the name gets.
    for (const std::string& rule : change.rules)
        if (static_cast<std::int64_t>(characterCount(rule)) > CustomKindLimits::maximumRuleLength)
            co_return tl::unexpected(AnyError(StoreError::tooLong("rule", CustomKindLimits::maximumRuleLength)));

    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    std::shared_ptr<CustomKind> row;
    if (change.identifier)
        if (auto found = fetchCustomKind(c, *change.identifier)) row = *found;
    // The mark key is built from the category and a letter, and the letter is worked out from both
    // the chosen initial and the name. It uses the trimmed name, the same one that is stored.
    const std::string markRaw = change.markCategory ? std::string(caseName(*change.markCategory)) : std::string();
    const std::string markKey = CustomKindMark::key(markRaw, CustomKindMark::letter(change.initialLetter, name));
    auto all = c.fetch<CustomKind>();
    if (!all) co_return tl::unexpected(AnyError(all.error()));
    // No two kinds may share a mark. The kind being edited is skipped, or saving it with an
    // unchanged mark would clash with itself. Disabled kinds still hold their marks, since
    // isEnabled is not looked at.
    for (const auto& other : *all) {
        if (row && other->get(CustomKind::identifier) == row->get(CustomKind::identifier)) continue;
        if (other->markKey() == markKey)
            co_return refuse(other->get(CustomKind::name) + " already uses that mark. Give this one a different letter.");
    }
    // The limit applies to new kinds only, so a user who has reached it can still edit. The count
    // doubles as the new position: with three kinds stored, the fourth gets 3.
    if (!row) {
        const auto count = static_cast<std::int64_t>(all->size());
        if (count >= CustomKindLimits::maximumKinds)
            co_return refuse(fmt::format("You already have {} kinds of your own. Delete one to make another.",
                                         CustomKindLimits::maximumKinds));
        row = std::make_shared<CustomKind>(change.identifier.value_or(Uuid::random()), "", markRaw, "", count, date);
        c.insert(row);
    }
    row->set(CustomKind::name, name);
    row->set(CustomKind::markCategoryRawValue, markRaw);
    // Only the first character of the trimmed initial is kept; if there is none, the field is
    // stored empty.
    row->set(CustomKind::initialLetter, firstCharacter(trimmingWhiteSpaceAndNewlines(change.initialLetter)).value_or(""));
    row->setRules(change.rules);
    row->set(CustomKind::isEnabled, change.isEnabled);
    row->set(CustomKind::modifiedAt, date);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization").info("custom kind saved rules=%{public}ld",
                                             static_cast<std::int64_t>(row->rules().size()));
    co_return row->get(CustomKind::identifier);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteCustomKind(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto row = fetchCustomKind(**context, identifier);
    // An error here means the lookup failed, while a null row below means that no such kind
    // exists. The two are reported differently.
    if (!row) co_return tl::unexpected(row.error());
    if (!*row) co_return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::customKind)));
    (*context)->remove(*row);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// Gives each listed kind its index in the list as its position. Identifiers without a stored kind
// are ignored, and kinds missing from the list keep their old position.
PersonalizationStore::Result<void> PersonalizationStore::reorderCustomKinds(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // For the list A, B, A, C the positions are A 0, B 1 and C 3. The gap is harmless, because
    // only the relative order matters when sorting.
    std::unordered_map<Uuid, std::int64_t> positions;
    for (std::size_t i = 0; i < identifiers.size(); ++i)
        positions.try_emplace(identifiers[i], static_cast<std::int64_t>(i)); // a repeat keeps its first place
    auto rows = (*context)->fetch<CustomKind>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows)
        if (auto at = positions.find(row->get(CustomKind::identifier)); at != positions.end())
            row->set(CustomKind::sortOrder, at->second);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

} // namespace quillotte
