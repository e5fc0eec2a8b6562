#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Personalization/PersonalizationLimits.h"
#include "DictationData/Personalization/MishearingMiningRun.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillotte {

class AppSettings;
class HistoryStore;
class PersonalizationStore;

// Keeps what the application learned tidy: drops malformed evidence, and
// every so many stored dictations rebuilds the speaker profile and mines
// mishearings. The settings keep the counts each job last ran at.
//
// Owned by the personalization coordinator, which keeps itself alive across
// every call. Main executor only; store failures are absorbed.
class PersonalizationUpkeep final {
public:
    struct Services {
        AppSettings& settings;
        const WallClock& wallClock;
        std::shared_ptr<PersonalizationStore> personalizationStore;
        std::shared_ptr<HistoryStore> historyStore;
        std::string deviceName;
    };

    static constexpr std::int64_t speakerProfileInterval = 10;
    static constexpr std::int64_t miningInterval = PersonalizationLimits::miningInterval;

    explicit PersonalizationUpkeep(Services services);
    PersonalizationUpkeep(const PersonalizationUpkeep&) = delete;
    PersonalizationUpkeep& operator=(const PersonalizationUpkeep&) = delete;

    Task<void> pruneMalformedEvidence();
    // True when a new profile was saved.
    Task<bool> rebuildSpeakerProfileIfNeeded();
    // `force` mines even when the interval has not passed yet.
    Task<void> mineMishearingsIfNeeded(bool force, MishearingMiningRun::KnownWordCheck known);

private:
    Date now() const;

    Services s_;
    platform::Logger log_{"Personalization"};
};

} // namespace quillotte
