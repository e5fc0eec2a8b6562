#pragma once

#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/Modules/ModelRuntimes.h"

#include <memory>
#include <mutex>

namespace quillotte::platform {

// The llama.cpp language model, made from the model runtimes at its first
// call: holding one costs nothing until a clean-up, an edit or a summary
// asks it for something. The runtimes are loaded on the calling thread
// (once per process). When they cannot be loaded the model reads as
// unavailable (other, with the reason), counts no tokens, and its sessions
// answer generation(assetsUnavailable), as a model file that does not load.
// Thread-safe.
class DeferredLanguageModel final : public LanguageModel {
public:
    DeferredLanguageModel(std::shared_ptr<ModelRuntimes> runtimes, LlamaLanguageModel::Options options);

    Task<LanguageModelAvailability> availability() override;
    std::int64_t contextSize() const override;
    Task<tl::expected<std::int64_t, LanguageModelSessionError>> tokenCount(std::string text,
                                                                           TokenCountRole role) override;
    std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) override;

private:
    tl::expected<std::shared_ptr<LanguageModel>, std::string> model();

    std::shared_ptr<ModelRuntimes> runtimes_;
    LlamaLanguageModel::Options options_;
    mutable std::mutex mutex_;
    std::shared_ptr<LanguageModel> model_;
};

} // namespace quillotte::platform
