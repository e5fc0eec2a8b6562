#pragma once

#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationUI/Rules/CleanupRulesService.h"

#include <memory>

namespace quillotte {

// The application's rules service: every choice of the rules page kept as
// clean-up rule records in the personalization store, and the user's kinds
// read from it. Each call runs on the store's own thread and answers on the
// caller's executor. Without a store every read is empty and every write
// does nothing.
class MacRulesService final : public CleanupRulesService {
public:
    explicit MacRulesService(std::shared_ptr<PersonalizationStore> store) : store_(std::move(store)) {}

    Task<std::vector<std::string>> disabledBuiltIns(CleanupRuleSubject subject) override;
    Task<std::vector<OwnRuleEntry>> ownRules(CleanupRuleSubject subject) override;
    Task<void> setBuiltIn(CleanupRuleSubject subject, std::string key, bool isOn) override;
    Task<std::optional<Uuid>> addOwnRule(CleanupRuleSubject subject, std::optional<Uuid> replacing,
                                         std::string text) override;
    Task<void> removeOwnRule(Uuid id) override;
    Task<void> restoreBuiltIns(CleanupRuleSubject subject) override;
    Task<std::vector<CustomKindRules>> customKinds() override;

    // The kind as the rules page shows it.
    static CustomKindRules rules(const CustomKindRecord& record);

private:
    std::shared_ptr<PersonalizationStore> store_;
};

} // namespace quillotte
