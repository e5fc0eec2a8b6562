#pragma once

#include "Platform/Whisper/WhisperFacility.h"

#include <memory>

namespace quillotte::platform {

// The Whisper facility over whisper.cpp, statically linked with the ggml it
// shares with llama.cpp. A pipeline is one whisper.cpp context with its one
// decoding state, so a loaded model costs what whisper.cpp's own tools need;
// its transcriptions run one at a time. whisper.cpp's log goes to the
// "Whisper" category at debug level; the error lines of a failed load are
// also kept for the failure's detail.
//
// Placement: cpuAndGPU runs on whisper.cpp's GPU backend where one is built
// in and on the CPU otherwise (the CPU, on these machines). cpuAndNeuralEngine
// needs an accelerator device registered with ggml; without one, pipelines
// asking for it fail with placementUnavailable.
class WhisperCppFacility final : public WhisperFacility {
public:
    struct Options {
        int threads = 0; // 0: the machine's cores, at most 8
        bool flashAttention = true;
    };

    static std::shared_ptr<WhisperCppFacility> create(Options options);
    static std::shared_ptr<WhisperCppFacility> create() { return create(Options{}); }

    int threads() const { return threads_; }

    bool supports(WhisperComputeUnits units) const override;
    tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure> createPipeline(
        const WhisperPipelineConfiguration& configuration) override;

private:
    WhisperCppFacility(int threads, bool flashAttention, bool hasAccelerator)
        : threads_(threads), flashAttention_(flashAttention), hasAccelerator_(hasAccelerator) {}

    int threads_;
    bool flashAttention_;
    bool hasAccelerator_;
};

} // namespace quillotte::platform
