#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Personalization/VoiceCorrectionStoring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

class AppSettings;
class HistoryStore;
class PersonalizationStore;

// Learns from the user's corrections: rule evidence from the edits reported
// on the correction bus, and the pairs of the correction gesture (and takes
// back the last pair when its replacement is undone). Each call answers
// whether what it learned changes the engine's bias phrases; the caller
// reconfigures the engine then.
//
// Owned by the personalization coordinator, which keeps itself alive across
// every call. Main executor only; store failures are absorbed.
class CorrectionLearner final {
public:
    struct Services {
        AppSettings& settings;
        const WallClock& wallClock;
        std::shared_ptr<PersonalizationStore> personalizationStore;
        std::shared_ptr<HistoryStore> historyStore;
        // Absent: no pair of the gesture is learned.
        std::shared_ptr<VoiceCorrectionStoring> voiceCorrections;
        std::function<bool(std::string_view word)> isKnownWord;
        std::string deviceName;
        // The pair the gesture recorded last, published by the owner.
        Observable<std::optional<RecordedVoiceCorrection>>& lastVoiceCorrection;
    };

    static constexpr Duration voiceCorrectionReplaceWindow = seconds(60);

    explicit CorrectionLearner(Services services);
    CorrectionLearner(const CorrectionLearner&) = delete;
    CorrectionLearner& operator=(const CorrectionLearner&) = delete;

    // True when a learned rule became active or stopped being active.
    Task<bool> learnCorrections(CorrectionEvent event);
    // True when a pair was learned.
    Task<bool> learnVoiceCorrection(std::string heard, std::string meant, Date at, std::optional<Uuid> selectedIn);
    // True when the last pair was taken back.
    Task<bool> takeBackVoiceCorrection(std::string heard, std::string meant);
    // The stored dictation's raw transcript, empty when it cannot be read.
    Task<std::string> rawTranscript(Uuid dictationIdentifier);

private:
    Date now() const;
    bool learnsFromEdits() const;

    Services s_;
    platform::Logger log_{"Personalization"};
};

} // namespace quillotte
