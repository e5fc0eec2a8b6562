/*
 * Keeps a copy of the service's rules per subject and publishes it through observables. The public
 * operations hand over to coroutines that own a shared pointer to the model, so a caller may drop
 * its own while a call is pending. Changes go to the service first and are then read back with
 * refreshing(), so what is published comes from the service; only a switch is shown before its
 * write. The synchronous queries work on the published copy and do not wait for the service.
 */
#include "DictationUI/Rules/RulesModel.h"

namespace quillotte {

namespace {

// Both lists are fetched before anything is published, and they replace the subject's state in one
// mutation, so observers never see new switches beside old own rules.
Task<void> refreshing(std::shared_ptr<RulesModel> model, CleanupRuleSubject subject) {
    std::shared_ptr<CleanupRulesService> service = model->service();
    std::vector<std::string> disabled = co_await service->disabledBuiltIns(subject);
    std::vector<OwnRuleEntry> own = co_await service->ownRules(subject);
    RulesModel::SubjectState state;
    // Keys that are not those of a built-in rule are dropped here, so `disabled` as read from the
    // service holds known keys only.
    for (std::string& key : disabled)
        if (CleanupRuleBook::isBuiltInKey(key)) state.disabled.insert(std::move(key));
    state.own = std::move(own);
    const std::string key = subject.key();
    model->states().mutate([&](auto& states) { states[key] = std::move(state); });
}

// Subjects are published one by one as they arrive, so an observer can see some filled in and
// others still empty. `hasLoaded` turns true only after the last subject and the custom kinds are
// in place.
Task<void> loading(std::shared_ptr<RulesModel> model) {
    for (const CleanupRuleSubject& subject : CleanupRuleSubject::all()) co_await refreshing(model, subject);
    std::shared_ptr<CleanupRulesService> service = model->service();
    std::vector<CustomKindRules> kinds = co_await service->customKinds();
    model->customKinds().set(std::move(kinds));
    model->hasLoaded().set(true);
}

Task<void> switching(std::shared_ptr<RulesModel> model, BuiltInCleanupRule rule, CleanupRuleSubject subject,
                     bool isOn) {
    // Works on a copy of the state and puts it back whole, which also creates the entry for a
    // subject not loaded yet. The set holds what is off, so switching on erases the key; erasing a
    // missing key or inserting a present one changes nothing.
    RulesModel::SubjectState state = model->state(subject);
    if (isOn)
        state.disabled.erase(rule.key);
    else
        state.disabled.insert(rule.key);
    const std::string key = subject.key();
    model->states().mutate([&](auto& states) { states[key] = std::move(state); });
    std::shared_ptr<CleanupRulesService> service = model->service();
    co_await service->setBuiltIn(subject, rule.key, isOn);
    // Read back: a dropped write would otherwise leave the switch showing a choice the clean-up does not follow.
    co_await refreshing(model, subject);
}

// False means either that validation refused the text or that the service returned no id; in both
// cases the published state is left as it was. On success the subject is read back before true is
// returned, so a caller that resumes already finds the rule in the model.
Task<bool> adding(std::shared_ptr<RulesModel> model, std::string text, CleanupRuleSubject subject,
                  std::optional<Uuid> replacing) {
    if (model->validate(text, subject, replacing)) co_return false;
    std::shared_ptr<CleanupRulesService> service = model->service();
    std::optional<Uuid> stored = co_await service->addOwnRule(subject, replacing, std::move(text));
    if (!stored) co_return false;
    co_await refreshing(model, subject);
    co_return true;
}

Task<void> removing(std::shared_ptr<RulesModel> model, Uuid id, CleanupRuleSubject subject) {
    std::shared_ptr<CleanupRulesService> service = model->service();
    co_await service->removeOwnRule(id);
    co_await refreshing(model, subject);
}

Task<void> restoring(std::shared_ptr<RulesModel> model, CleanupRuleSubject subject) {
    std::shared_ptr<CleanupRulesService> service = model->service();
    co_await service->restoreBuiltIns(subject);
    co_await refreshing(model, subject);
}

} // namespace

std::shared_ptr<RulesModel> RulesModel::make(std::shared_ptr<CleanupRulesService> service) {
    // The constructor is private, which rules out std::make_shared. Owning the model by a
    // shared_ptr from the start is what lets the operations call shared_from_this().
    return std::shared_ptr<RulesModel>(new RulesModel(std::move(service)));
}

RulesModel::RulesModel(std::shared_ptr<CleanupRulesService> service) : service_(std::move(service)) {}

// Returns a copy, and looks up without inserting, so asking about an unknown subject adds nothing
// to the published map. With the empty state that comes back, isBuiltInOn() answers true for any
// rule.
RulesModel::SubjectState RulesModel::state(const CleanupRuleSubject& subject) const {
    const auto& states = states_.get();
    auto found = states.find(subject.key());
    return found == states.end() ? SubjectState{} : found->second;
}

bool RulesModel::isBuiltInOn(const BuiltInCleanupRule& rule, const CleanupRuleSubject& subject) const {
    return !state(subject).disabled.contains(rule.key);
}

std::vector<std::string> RulesModel::borrowedSentences(const CustomKindRules& kind) const {
    if (!kind.borrows) return {};
    const CleanupRuleSubject subject = CleanupRuleSubject::category(*kind.borrows);
    return CleanupRuleBook::rules(subject, state(subject).disabled);
}

Task<void> RulesModel::load() { return loading(shared_from_this()); }

Task<void> RulesModel::refresh(CleanupRuleSubject subject) { return refreshing(shared_from_this(), subject); }

Task<void> RulesModel::setBuiltIn(BuiltInCleanupRule rule, CleanupRuleSubject subject, bool isOn) {
    return switching(shared_from_this(), std::move(rule), subject, isOn);
}

std::optional<RulesModel::RuleProblem> RulesModel::validate(std::string_view text, const CleanupRuleSubject& subject,
                                                            std::optional<Uuid> replacing) const {
    std::vector<std::string> others;
    // When rewriting, the entry being replaced is left out: with own rules A, B and C and B's id
    // given, the text is compared with A and C. The last argument is true only for a new rule,
    // since a rewrite does not raise the number of rules.
    for (const OwnRuleEntry& entry : state(subject).own)
        if (!replacing || entry.id != *replacing) others.push_back(entry.text);
    return CleanupRuleBook::validateOwnRule(text, others, !replacing);
}

Task<bool> RulesModel::addRule(std::string text, CleanupRuleSubject subject, std::optional<Uuid> replacing) {
    return adding(shared_from_this(), std::move(text), subject, replacing);
}

Task<void> RulesModel::removeRule(Uuid id, CleanupRuleSubject subject) {
    return removing(shared_from_this(), id, subject);
}

Task<void> RulesModel::restoreBuiltIns(CleanupRuleSubject subject) { return restoring(shared_from_this(), subject); }

std::string RulesModel::message(RuleProblem problem) { return CleanupRuleBook::message(problem); }

} // namespace quillotte
