#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class PersonalizationStore;

// A heard-to-meant pair of the correction gesture.
struct VoiceCorrectionPair {
    std::string heard;
    std::string meant;
    friend bool operator==(const VoiceCorrectionPair&, const VoiceCorrectionPair&) = default;
};

// The pair the correction gesture stored last: its folded texts, the rule
// it became, and when.
struct RecordedVoiceCorrection {
    std::string key;
    std::string meantKey;
    Uuid identifier;
    Date recordedAt;
    friend bool operator==(const RecordedVoiceCorrection&, const RecordedVoiceCorrection&) = default;
};

// Where the correction gesture keeps its pairs.
class VoiceCorrectionStoring {
public:
    virtual ~VoiceCorrectionStoring() = default;
    // Every learned pair (before as heard, after as meant); a failed read is empty.
    virtual Task<std::vector<VoiceCorrectionPair>> learnedPairs() = 0;
    // The stored rule's identifier; the store's refusal passes on.
    [[nodiscard]] virtual Task<tl::expected<Uuid, AnyError>> learnPair(std::string heard, std::string meant,
                                                                       std::string deviceName, Date date) = 0;
    [[nodiscard]] virtual Task<tl::expected<void, AnyError>> forgetPair(Uuid identifier) = 0;
};

// The personalization store as the gesture's storage: pairs are mishearings
// typed by hand.
class StoreVoiceCorrections final : public VoiceCorrectionStoring {
public:
    explicit StoreVoiceCorrections(std::shared_ptr<PersonalizationStore> store) : store_(std::move(store)) {}
    Task<std::vector<VoiceCorrectionPair>> learnedPairs() override;
    Task<tl::expected<Uuid, AnyError>> learnPair(std::string heard, std::string meant, std::string deviceName,
                                                 Date date) override;
    Task<tl::expected<void, AnyError>> forgetPair(Uuid identifier) override;

private:
    std::shared_ptr<PersonalizationStore> store_;
};

} // namespace quillotte
