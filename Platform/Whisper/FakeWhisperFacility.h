#pragma once

#include "Platform/Whisper/WhisperFacility.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillotte::platform {

// An in-memory Whisper facility for unit tests. Decodes answer what the
// test scripted; the tokenizer gives one token per byte. Every knob and
// record is safe to use from any thread.
class FakeWhisperFacility final : public WhisperFacility {
public:
    using Script = std::function<tl::expected<std::vector<WhisperSegment>, WhisperFailure>(
        std::span<const float> samples, const WhisperDecodingOptions& options)>;

    struct Transcription {
        std::size_t sampleCount = 0;
        WhisperDecodingOptions options;
        bool hadProgress = false;
    };

    static std::shared_ptr<FakeWhisperFacility> make() { return std::shared_ptr<FakeWhisperFacility>(new FakeWhisperFacility); }

    // Knobs.
    void setNeuralEngineAvailable(bool available);
    // Every later createPipeline fails with it (none: they succeed again).
    void setLoadFailure(std::optional<WhisperFailure> failure);
    // Every later createPipeline that places a model on the neural engine
    // fails with it (none: they succeed again).
    void setNeuralEngineFailure(std::optional<WhisperFailure> failure);
    void setScript(Script script);
    // Each decode answers these segments.
    void setSegments(std::vector<WhisperSegment> segments);
    // Progress texts each decode reports before it answers.
    void setProgressTexts(std::vector<std::string> texts);
    void setHasTokenizer(bool has);

    // Records.
    std::vector<WhisperPipelineConfiguration> configurations() const;
    std::vector<Transcription> transcriptions() const;
    int unloads() const;
    int livePipelines() const;

    bool supports(WhisperComputeUnits units) const override;
    tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure> createPipeline(
        const WhisperPipelineConfiguration& configuration) override;

private:
    FakeWhisperFacility() = default;
    friend class FakeWhisperPipeline;

    struct State {
        mutable std::mutex mutex;
        bool neuralEngine = false;
        bool hasTokenizer = true;
        std::optional<WhisperFailure> loadFailure;
        std::optional<WhisperFailure> neuralEngineFailure;
        Script script;
        std::vector<std::string> progressTexts;
        std::vector<WhisperPipelineConfiguration> configurations;
        std::vector<Transcription> transcriptions;
        int unloads = 0;
        int live = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quillotte::platform
