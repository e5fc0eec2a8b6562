#pragma once

#include "DictationData/Records/SpeakerProfileRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/SpeakerProfileBuilder.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>

namespace quillotte {

class ModelContext;

// The speaker profile as the personalization store keeps it: one row.
class SpeakerProfileRows final {
public:
    SpeakerProfileRows() = delete;

    // The newest profile; older ones (met through sync) are deleted.
    static tl::expected<std::optional<SpeakerProfileRecord>, AnyError> newest(ModelContext& context);
    // Refused before the store is read: tooLong ("speaker profile", 1200).
    static std::optional<AnyError> refusal(const SpeakerProfileBlock& block);
    // Replaces every profile with a block refusal() passed, and saves.
    static tl::expected<SpeakerProfileRecord, AnyError> replace(ModelContext& context, const SpeakerProfileBlock& block,
                                                                const std::string& deviceName, Date date);
};

} // namespace quillotte
