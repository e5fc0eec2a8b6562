#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Rules/BuiltInCleanupRule.h"
#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationCore/Rules/CleanupRuleSubject.h"
#include "DictationUI/Rules/CleanupRulesService.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// The model of the clean-up rules page: for every subject which built-in
// rules are switched off and which own rules exist, and the user's own kinds.
// Made with make() and touched on the main executor only; every operation
// awaits the service one call at a time and keeps the model alive until done.
class RulesModel : public std::enable_shared_from_this<RulesModel> {
public:
    struct SubjectState {
        std::set<std::string, std::less<>> disabled;
        std::vector<OwnRuleEntry> own;
        friend bool operator==(const SubjectState&, const SubjectState&) = default;
    };
    using RuleProblem = CleanupRuleBook::RuleProblem;

    static std::shared_ptr<RulesModel> make(std::shared_ptr<CleanupRulesService> service);

    const std::shared_ptr<CleanupRulesService>& service() const { return service_; }
    Observable<std::map<std::string, SubjectState>>& states() { return states_; }
    Observable<bool>& hasLoaded() { return hasLoaded_; }
    Observable<std::vector<CustomKindRules>>& customKinds() { return customKinds_; }
    Observable<CleanupRuleSubject>& subject() { return subject_; }

    // Empty when nothing is known of the subject.
    SubjectState state(const CleanupRuleSubject& subject) const;
    bool isBuiltInOn(const BuiltInCleanupRule& rule, const CleanupRuleSubject& subject) const;
    // The borrowed kind's built-in sentences as switched for its subject;
    // empty for a kind that borrows nothing.
    std::vector<std::string> borrowedSentences(const CustomKindRules& kind) const;

    // Every subject in turn, then the kinds; hasLoaded afterwards.
    Task<void> load();
    Task<void> refresh(CleanupRuleSubject subject);
    // Shows the new state at once, writes it, then reads the subject back,
    // so a write the service dropped does not stay on screen.
    Task<void> setBuiltIn(BuiltInCleanupRule rule, CleanupRuleSubject subject, bool isOn);
    std::optional<RuleProblem> validate(std::string_view text, const CleanupRuleSubject& subject,
                                        std::optional<Uuid> replacing) const;
    // True when the rule was stored; a refused text never reaches the service.
    Task<bool> addRule(std::string text, CleanupRuleSubject subject, std::optional<Uuid> replacing);
    Task<void> removeRule(Uuid id, CleanupRuleSubject subject);
    Task<void> restoreBuiltIns(CleanupRuleSubject subject);

    static std::string message(RuleProblem problem);

private:
    explicit RulesModel(std::shared_ptr<CleanupRulesService> service);

    std::shared_ptr<CleanupRulesService> service_;
    Observable<std::map<std::string, SubjectState>> states_;
    Observable<bool> hasLoaded_{false};
    Observable<std::vector<CustomKindRules>> customKinds_;
    Observable<CleanupRuleSubject> subject_{CleanupRuleSubject::normalRules()};
};

} // namespace quillotte
