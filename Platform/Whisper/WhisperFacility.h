#pragma once

#include "Platform/Whisper/WhisperError.h"
#include "Platform/Whisper/WhisperTypes.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// One loaded Whisper model with its tokenizer. Every call blocks: callers
// run them off their executors (runBlocking). Safe to call from any thread;
// transcriptions of one pipeline run one at a time, a second waits for the
// first (or ends with `cancelled` when its stop token is requested first).
class WhisperPipeline {
public:
    using Progress = std::function<void(const std::string& textSoFar)>;

    virtual ~WhisperPipeline() = default;

    virtual bool hasTokenizer() const = 0;

    // The tokens of the text, without special tokens. Errors: tokenizeFailed,
    // notAWhisperModel after unloadModels.
    [[nodiscard]] virtual tl::expected<std::vector<int>, WhisperFailure> encode(std::string_view text) const = 0;

    // Transcribes 16 kHz mono samples. `progress`, when set, hears the text
    // of the segments decoded so far, from the decoding thread. Errors:
    // cancelled (the stop token was requested; whisper.cpp's abort hook ends
    // the decode within one graph node), decodeFailed, voiceActivityModelMissing,
    // notAWhisperModel after unloadModels.
    [[nodiscard]] virtual tl::expected<std::vector<WhisperSegment>, WhisperFailure> transcribe(
        std::span<const float> samples, const WhisperDecodingOptions& options, const Progress& progress,
        std::stop_token stop) = 0;

    // Gives the models' memory back; later calls fail. Waits for a
    // transcription in flight. Never fails.
    virtual void unloadModels() = 0;
};

// The on-device Whisper facility: makes pipelines from model folders.
class WhisperFacility {
public:
    virtual ~WhisperFacility() = default;

    // Whether this machine has the compute units.
    virtual bool supports(WhisperComputeUnits units) const = 0;

    // Reads and checks the folder (WhisperModelFolder::verify), then loads the
    // model for the configuration's placement. With `load` off and `prewarm`
    // on, prepares the placement and returns a pipeline that holds nothing.
    // Errors: those of verify, notAWhisperModel (naming what whisper.cpp
    // could not read), placementUnavailable.
    [[nodiscard]] virtual tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure> createPipeline(
        const WhisperPipelineConfiguration& configuration) = 0;
};

} // namespace quillotte::platform
