#pragma once

#include "Platform/Modules/ModelRuntimes.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/Whisper/WhisperFacility.h"

#include <memory>
#include <mutex>

namespace quillotte::platform {

// The whisper.cpp facility, made from the model runtimes at its first call:
// holding one costs nothing until a Whisper engine asks it for something.
// When the runtimes cannot be loaded it supports no compute units and every
// pipeline fails with runtimeUnavailable, the reason in its detail.
// Thread-safe, as the facility it stands for.
class DeferredWhisperFacility final : public WhisperFacility {
public:
    DeferredWhisperFacility(std::shared_ptr<ModelRuntimes> runtimes, WhisperCppFacility::Options options);

    bool supports(WhisperComputeUnits units) const override;
    // Errors: those of the facility, runtimeUnavailable.
    tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure>
    createPipeline(const WhisperPipelineConfiguration& configuration) override;

private:
    tl::expected<std::shared_ptr<WhisperFacility>, WhisperFailure> facility() const;

    std::shared_ptr<ModelRuntimes> runtimes_;
    WhisperCppFacility::Options options_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<WhisperFacility> facility_;
};

} // namespace quillotte::platform
