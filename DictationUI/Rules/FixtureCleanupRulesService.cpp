/*
 * Answers rule queries from two maps under the subject's key, and from a list of kinds fixed at
 * construction. The methods are plain functions, not coroutines: each does its work under the lock
 * during the call, then wraps the finished answer in a task. A write has therefore taken effect
 * even before its task is awaited.
 */
#include "DictationUI/Rules/FixtureCleanupRulesService.h"

#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>

namespace quillotte {

FixtureCleanupRulesService::FixtureCleanupRulesService(std::map<std::string, std::set<std::string>> disabled,
                                                       std::map<std::string, std::vector<OwnRuleEntry>> own,
                                                       std::vector<CustomKindRules> customKinds)
    : disabled_(std::move(disabled)), own_(std::move(own)), customKinds_(std::move(customKinds)) {}

namespace {

// The value is a parameter by value, so it lives in the coroutine's own frame and does not depend
// on the caller's locals.
template <class T>
Task<T> ready(T value) {
    co_return value;
}

Task<void> done() { co_return; }

} // namespace

Task<std::vector<std::string>> FixtureCleanupRulesService::disabledBuiltIns(CleanupRuleSubject subject) {
    const std::lock_guard hold(lock_);
    std::vector<std::string> keys;
    // Looking up with find, not operator[], keeps a read from adding an empty entry to the table.
    if (auto found = disabled_.find(subject.key()); found != disabled_.end())
        keys.assign(found->second.begin(), found->second.end());
    return ready(std::move(keys));
}

Task<std::vector<OwnRuleEntry>> FixtureCleanupRulesService::ownRules(CleanupRuleSubject subject) {
    const std::lock_guard hold(lock_);
    auto found = own_.find(subject.key());
    return ready(found == own_.end() ? std::vector<OwnRuleEntry>{} : found->second);
}

Task<void> FixtureCleanupRulesService::setBuiltIn(CleanupRuleSubject subject, std::string key, bool isOn) {
    const std::lock_guard hold(lock_);
    if (!dropsWrites_) {
        // The table holds the keys that are off, so switching a rule on erases its key.
        std::set<std::string>& keys = disabled_[subject.key()];
        if (isOn)
            keys.erase(key);
        else
            keys.insert(std::move(key));
    }
    return done();
}

Task<std::optional<Uuid>> FixtureCleanupRulesService::addOwnRule(CleanupRuleSubject subject,
                                                                 std::optional<Uuid> replacing, std::string text) {
    const std::lock_guard hold(lock_);
    // Edits go to a copy that is stored back only on success, so a refused rule leaves the table
    // as it was.
    std::vector<OwnRuleEntry> list;
    if (auto found = own_.find(subject.key()); found != own_.end()) list = found->second;
    const auto entry =
        replacing ? std::find_if(list.begin(), list.end(), [&](const OwnRuleEntry& e) { return e.id == *replacing; })
                  : list.end();
    // The rule being replaced is left out, so saving it with its text unchanged is not compared
    // with itself.
    std::vector<std::string> others;
    for (const OwnRuleEntry& e : list)
        if (!replacing || e.id != *replacing) others.push_back(e.text);
    // An identifier that names none of the subject's rules adds a rule, and
    // so counts against the twelve, as in the store: else a thirteenth rule
    // passes here that the store refuses.
    const bool isNew = entry == list.end();
    // A problem returned by the validation counts as true and means refusal.
    if (dropsWrites_ || CleanupRuleBook::validateOwnRule(text, others, isNew)) return ready(std::optional<Uuid>());
    std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    if (!isNew) {
        // entry points into list, so it has to be used before list is moved away.
        entry->text = std::move(trimmed);
        own_[subject.key()] = std::move(list);
        return ready(std::optional<Uuid>(*replacing));
    }
    const Uuid id = Uuid::random();
    list.push_back({id, std::move(trimmed)});
    own_[subject.key()] = std::move(list);
    return ready(std::optional<Uuid>(id));
}

Task<void> FixtureCleanupRulesService::removeOwnRule(Uuid id) {
    const std::lock_guard hold(lock_);
    if (!dropsWrites_)
        for (auto& [_, list] : own_) std::erase_if(list, [&](const OwnRuleEntry& e) { return e.id == id; });
    return done();
}

Task<void> FixtureCleanupRulesService::restoreBuiltIns(CleanupRuleSubject subject) {
    const std::lock_guard hold(lock_);
    // The subject's own rules stay; only its set of switched-off keys is emptied.
    if (!dropsWrites_) disabled_[subject.key()] = {};
    return done();
}

Task<std::vector<CustomKindRules>> FixtureCleanupRulesService::customKinds() {
    const std::lock_guard hold(lock_);
    return ready(customKinds_);
}

} // namespace quillotte
