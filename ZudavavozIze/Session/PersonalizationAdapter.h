#pragma once

#include "DictationData/Personalization/PersonalizationStore.h"

#include "DictationCore/Concurrency/WallClock.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"

#include <memory>

namespace quillotte {

// The session's view of the personalization store. Immutable; any executor
// may call it, each store call runs on the store's own executor. Store
// failures give the neutral answer of each operation.
class PersonalizationAdapter final : public PersonalizationReading {
public:
    PersonalizationAdapter(std::shared_ptr<PersonalizationStore> store, const WallClock& clock);

    // Six reads in order (terms, speaker profile, clean-up rules, replacement
    // rules, snippets, at most 8 mishearings); the empty snapshot, logged,
    // when one fails, and no read after it.
    Task<PersonalizationSnapshot> snapshot() override;
    Task<AppCategory> appCategory(std::string bundleIdentifier) override;
    Task<bool> blocksInsertion(std::string bundleIdentifier) override;
    Task<std::vector<PersonalizationSaveResult>> saveSpokenWord(std::vector<std::string> words) override;
    Task<void> removeSpokenWord(Uuid identifier) override;
    Task<void> recordSnippetUse(std::set<Uuid> snippetIdentifiers) override;

    // The snapshot of the six answers, blocksInsertion false.
    static PersonalizationSnapshot makeSnapshot(const std::vector<DictionaryTermRecord>& terms,
                                                const std::optional<SpeakerProfileRecord>& profile,
                                                const std::vector<CleanupRuleRecord>& rules,
                                                std::vector<ReplacementRule> replacementRules,
                                                std::vector<SnippetDefinition> snippets,
                                                std::vector<CleanupMishearing> mishearings);

private:
    Date now() const;

    std::shared_ptr<PersonalizationStore> store_;
    const WallClock& clock_;
    platform::Logger log_{"Personalization"};
};

} // namespace quillotte
