#pragma once

#include "DictationUI/Rules/CleanupRulesService.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// A rules service that keeps everything in memory, for tests and previews;
// the application never makes one. Each operation runs whole, with no
// suspension between reading and writing its tables.
class FixtureCleanupRulesService final : public CleanupRulesService {
public:
    FixtureCleanupRulesService(std::map<std::string, std::set<std::string>> disabled = {},
                               std::map<std::string, std::vector<OwnRuleEntry>> own = {},
                               std::vector<CustomKindRules> customKinds = {});

    Task<std::vector<std::string>> disabledBuiltIns(CleanupRuleSubject subject) override;
    Task<std::vector<OwnRuleEntry>> ownRules(CleanupRuleSubject subject) override;
    Task<void> setBuiltIn(CleanupRuleSubject subject, std::string key, bool isOn) override;
    Task<std::optional<Uuid>> addOwnRule(CleanupRuleSubject subject, std::optional<Uuid> replacing,
                                         std::string text) override;
    Task<void> removeOwnRule(Uuid id) override;
    Task<void> restoreBuiltIns(CleanupRuleSubject subject) override;
    Task<std::vector<CustomKindRules>> customKinds() override;

    const std::map<std::string, std::set<std::string>>& disabledTable() const { return disabled_; }
    const std::map<std::string, std::vector<OwnRuleEntry>>& ownTable() const { return own_; }
    // Makes every later write a no-op, as a store that cannot write.
    void dropWritesForTesting() { dropsWrites_ = true; }

private:
    std::map<std::string, std::set<std::string>> disabled_;
    std::map<std::string, std::vector<OwnRuleEntry>> own_;
    std::vector<CustomKindRules> customKinds_;
    bool dropsWrites_ = false;
    // Stands for the actor's executor: each operation runs whole, one at a time, whatever thread calls it.
    mutable std::mutex lock_;
};

} // namespace quillotte
