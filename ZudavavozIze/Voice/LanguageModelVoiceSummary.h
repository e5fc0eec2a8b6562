#pragma once

#include "ZudavavozIze/Voice/VoiceSummaryModel.h"

#include <memory>
#include <string_view>

namespace quillotte {

namespace platform {
class LanguageModel;
}

// The voice summary's language model: the on-device model the clean-up
// runs (llama.cpp over a GGUF file). Each request is a new session under the
// request's instructions; the draft's fields are asked for as one JSON
// object described in the prompt, and the first such object in the answer
// is the draft. Any executor; the model serialises its own sessions.
class LanguageModelVoiceSummary final : public VoiceSummaryModel {
public:
    explicit LanguageModelVoiceSummary(std::shared_ptr<platform::LanguageModel> model);

    Task<bool> isAvailable() override;
    // Errors: the session's own (LanguageModelSessionError), or
    // DecodingError dataCorrupted when the answer holds no such object.
    [[nodiscard]] Task<tl::expected<VoiceSummaryDraft, AnyError>> respond(VoiceSummaryRequest request) override;

    // The prompt with the draft's fields described after it.
    static std::string promptWithSchema(std::string_view prompt);
    [[nodiscard]] static tl::expected<VoiceSummaryDraft, AnyError> parseDraft(std::string_view answer);

private:
    std::shared_ptr<platform::LanguageModel> model_;
};

} // namespace quillotte
