/*
 * Reads and writes the clean-up rules and the user's kinds in the personalization store. Apart
 * from `rules`, each public method makes one of the coroutines above it, handing over the store
 * pointer and, where there is a subject, its key. The coroutines take their arguments by value, so
 * a waiting one owns its store and strings whatever becomes of the service. Store errors end here:
 * a read turns them into an empty list, a write drops them or answers no identifier.
 */
#include "ZudavavozIze/Rules/MacRulesService.h"

#include <algorithm>

namespace quillotte {

namespace {

using Store = std::shared_ptr<PersonalizationStore>;

// The read shared by both rule lists and by the check in `adding`. A missing store and a failed
// read both give no rows, so a caller cannot tell either from a subject without records.
Task<std::vector<CleanupRuleRecord>> records(Store store, std::string key) {
    if (!store) co_return std::vector<CleanupRuleRecord>{};
    tl::expected<std::vector<CleanupRuleRecord>, AnyError> read = co_await store->cleanupRulesMatching(std::move(key));
    co_return read ? std::move(*read) : std::vector<CleanupRuleRecord>{};
}

// A built-in rule is listed only when its record is switched off; one without a record is left
// out. From an own rule, built-in A off and built-in B on, the answer is A's key alone.
Task<std::vector<std::string>> disabledOf(Store store, std::string key) {
    std::vector<CleanupRuleRecord> rows = co_await records(std::move(store), std::move(key));
    std::vector<std::string> keys;
    for (const CleanupRuleRecord& row : rows)
        if (!row.isOwnRule() && !row.isEnabled) keys.push_back(row.builtInKey);
    co_return keys;
}

Task<std::vector<OwnRuleEntry>> ownOf(Store store, std::string key) {
    std::vector<CleanupRuleRecord> rows = co_await records(std::move(store), std::move(key));
    std::vector<OwnRuleEntry> own;
    for (const CleanupRuleRecord& row : rows)
        if (row.isOwnRule()) own.push_back({row.id, row.text});
    co_return own;
}

// The outcome of the write is dropped, so the caller gets no sign of a failure.
Task<void> switching(Store store, std::string subject, std::string key, bool isOn) {
    if (!store) co_return;
    tl::expected<void, AnyError> written =
        co_await store->setBuiltInRule(std::move(subject), std::move(key), isOn, store->now());
    (void)written;
}

// Answers the identifier the store saved the rule under, or none when there is no store or the
// save failed.
Task<std::optional<Uuid>> adding(Store store, std::string subject, std::optional<Uuid> replacing, std::string text) {
    if (!store) co_return std::nullopt;
    if (replacing) {
        // Only an own rule of this subject is being replaced: the store would
        // move a rule of another subject, or keep an unknown identifier,
        // where the service adds a new rule with a new identifier.
        std::vector<CleanupRuleRecord> rows = co_await records(store, subject);
        const bool own = std::any_of(rows.begin(), rows.end(), [&](const CleanupRuleRecord& row) {
            return row.isOwnRule() && row.id == *replacing;
        });
        if (!own) replacing.reset();
    }
    // The `true` switches the rule on, also when it replaces an existing one.
    tl::expected<Uuid, AnyError> saved =
        co_await store->saveCleanupRule(replacing, std::move(subject), std::move(text), true, store->now());
    co_return saved ? std::optional<Uuid>(*saved) : std::nullopt;
}

Task<void> removing(Store store, Uuid id) {
    if (!store) co_return;
    tl::expected<void, AnyError> removed = co_await store->deleteCleanupRule(id);
    (void)removed;
}

Task<void> restoring(Store store, std::string subject) {
    if (!store) co_return;
    tl::expected<void, AnyError> restored = co_await store->restoreBuiltInRules(std::move(subject));
    (void)restored;
}

// Kinds that are switched off are left out here.
Task<std::vector<CustomKindRules>> kindsOf(Store store) {
    std::vector<CustomKindRules> kinds;
    if (!store) co_return kinds;
    tl::expected<std::vector<CustomKindRecord>, AnyError> read = co_await store->customKinds();
    if (!read) co_return kinds;
    for (const CustomKindRecord& record : *read)
        if (record.isEnabled) kinds.push_back(MacRulesService::rules(record));
    co_return kinds;
}

} // namespace

// The mark's category is kept as a raw value and turned back into an `AppCategory` here.
CustomKindRules MacRulesService::rules(const CustomKindRecord& record) {
    return {record.identifier, record.name, appCategoryFromStoredRawValue(record.markCategoryRawValue),
            record.normalizedInitialLetter(), record.rules};
}

Task<std::vector<std::string>> MacRulesService::disabledBuiltIns(CleanupRuleSubject subject) {
    return disabledOf(store_, subject.key());
}

Task<std::vector<OwnRuleEntry>> MacRulesService::ownRules(CleanupRuleSubject subject) {
    return ownOf(store_, subject.key());
}

Task<void> MacRulesService::setBuiltIn(CleanupRuleSubject subject, std::string key, bool isOn) {
    return switching(store_, subject.key(), std::move(key), isOn);
}

Task<std::optional<Uuid>> MacRulesService::addOwnRule(CleanupRuleSubject subject, std::optional<Uuid> replacing,
                                                      std::string text) {
    return adding(store_, subject.key(), replacing, std::move(text));
}

Task<void> MacRulesService::removeOwnRule(Uuid id) { return removing(store_, id); }

Task<void> MacRulesService::restoreBuiltIns(CleanupRuleSubject subject) { return restoring(store_, subject.key()); }

Task<std::vector<CustomKindRules>> MacRulesService::customKinds() { return kindsOf(store_); }

} // namespace quillotte
