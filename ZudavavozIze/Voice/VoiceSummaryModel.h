#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "ZudavavozIze/Voice/VoiceSummary.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>

namespace quillotte {

// One request for a voice summary draft: a new model session made with the
// instructions (and no tools), asked the prompt, with VoiceSummaryDraft's
// schema in the prompt, sampled greedily without a temperature or a length
// limit.
struct VoiceSummaryRequest {
    std::string instructions;
    std::string prompt;
    bool includesSchemaInPrompt = true;
    bool greedy = true;
    std::optional<std::int64_t> maximumResponseTokens;
};

// The on-device language model as the voice summary needs it, implemented
// over the platform's language model. Without one the summary is written
// from the template.
class VoiceSummaryModel {
public:
    virtual ~VoiceSummaryModel() = default;

    // Whether the model can answer now; every reason it cannot counts alike.
    virtual Task<bool> isAvailable() = 0;
    // The filled-in draft, or why the request failed.
    [[nodiscard]] virtual Task<tl::expected<VoiceSummaryDraft, AnyError>> respond(VoiceSummaryRequest request) = 0;
};

} // namespace quillotte
