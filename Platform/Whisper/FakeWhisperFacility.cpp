/*
 * Pipelines made here run no model: createPipeline records each configuration, then fails with a
 * set failure or hands out a pipeline that answers from the test's script. Facility and pipelines
 * share one State through a shared pointer, guarded by its mutex, so a knob turned after a
 * pipeline was made still changes its next call, and the records stay readable once the pipeline
 * is gone. The lock is released before the test's script and progress callbacks run, so these may
 * call the facility themselves.
 */
#include "Platform/Whisper/FakeWhisperFacility.h"

namespace quillotte::platform {

class FakeWhisperPipeline final : public WhisperPipeline {
public:
    // Counts itself as live until its destructor runs, which is how a test can see through
    // livePipelines whether the code under test let go of its pipelines.
    explicit FakeWhisperPipeline(std::shared_ptr<FakeWhisperFacility::State> state) : state_(std::move(state)) {
        std::lock_guard lock(state_->mutex);
        ++state_->live;
    }
    ~FakeWhisperPipeline() override {
        std::lock_guard lock(state_->mutex);
        --state_->live;
    }

    bool hasTokenizer() const override {
        std::lock_guard lock(state_->mutex);
        return state_->hasTokenizer;
    }

    // Bytes are read as unsigned char, so text outside ASCII gives tokens from 128 to 255 rather
    // than negative ones: "é" in UTF-8 becomes 195, 169.
    tl::expected<std::vector<int>, WhisperFailure> encode(std::string_view text) const override {
        std::vector<int> tokens;
        for (unsigned char c : text) tokens.push_back(c);
        return tokens;
    }

    tl::expected<std::vector<WhisperSegment>, WhisperFailure> transcribe(std::span<const float> samples,
                                                                         const WhisperDecodingOptions& options,
                                                                         const Progress& progress,
                                                                         std::stop_token stop) override {
        FakeWhisperFacility::Script script;
        std::vector<std::string> texts;
        {
            std::lock_guard lock(state_->mutex);
            if (unloaded_)
                return tl::unexpected(WhisperFailure{WhisperError::notAWhisperModel, "the pipeline's models were unloaded"});
            // The record is made before the stop check, so a cancelled decode still counts; one
            // after unloadModels does not.
            state_->transcriptions.push_back({samples.size(), options, bool(progress)});
            // Copies are taken under the lock and used after it, so a knob changed during this
            // decode takes effect on the next one.
            script = state_->script;
            texts = state_->progressTexts;
        }
        if (stop.stop_requested()) return tl::unexpected(WhisperFailure{WhisperError::cancelled, "cancelled"});
        if (progress)
            for (const auto& t : texts) progress(t);
        if (!script) return std::vector<WhisperSegment>{};
        return script(samples, options);
    }

    void unloadModels() override {
        std::lock_guard lock(state_->mutex);
        // Repeated calls count once per pipeline.
        if (!unloaded_) ++state_->unloads;
        unloaded_ = true;
    }

private:
    std::shared_ptr<FakeWhisperFacility::State> state_;
    bool unloaded_ = false;
};

void FakeWhisperFacility::setNeuralEngineAvailable(bool available) {
    std::lock_guard lock(state_->mutex);
    state_->neuralEngine = available;
}

void FakeWhisperFacility::setLoadFailure(std::optional<WhisperFailure> failure) {
    std::lock_guard lock(state_->mutex);
    state_->loadFailure = std::move(failure);
}

void FakeWhisperFacility::setNeuralEngineFailure(std::optional<WhisperFailure> failure) {
    std::lock_guard lock(state_->mutex);
    state_->neuralEngineFailure = std::move(failure);
}

void FakeWhisperFacility::setScript(Script script) {
    std::lock_guard lock(state_->mutex);
    state_->script = std::move(script);
}

void FakeWhisperFacility::setSegments(std::vector<WhisperSegment> segments) {
    // The segments are captured by value, so each decode returns a fresh copy of the same list.
    setScript([segments](std::span<const float>, const WhisperDecodingOptions&) {
        return tl::expected<std::vector<WhisperSegment>, WhisperFailure>(segments);
    });
}

void FakeWhisperFacility::setProgressTexts(std::vector<std::string> texts) {
    std::lock_guard lock(state_->mutex);
    state_->progressTexts = std::move(texts);
}

void FakeWhisperFacility::setHasTokenizer(bool has) {
    std::lock_guard lock(state_->mutex);
    state_->hasTokenizer = has;
}

std::vector<WhisperPipelineConfiguration> FakeWhisperFacility::configurations() const {
    std::lock_guard lock(state_->mutex);
    return state_->configurations;
}

std::vector<FakeWhisperFacility::Transcription> FakeWhisperFacility::transcriptions() const {
    std::lock_guard lock(state_->mutex);
    return state_->transcriptions;
}

int FakeWhisperFacility::unloads() const {
    std::lock_guard lock(state_->mutex);
    return state_->unloads;
}

int FakeWhisperFacility::livePipelines() const {
    std::lock_guard lock(state_->mutex);
    return state_->live;
}

bool FakeWhisperFacility::supports(WhisperComputeUnits units) const {
    std::lock_guard lock(state_->mutex);
    return units == WhisperComputeUnits::cpuAndGPU || state_->neuralEngine;
}

tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure> FakeWhisperFacility::createPipeline(
    const WhisperPipelineConfiguration& configuration) {
    {
        std::lock_guard lock(state_->mutex);
        // Recorded before the checks, so failed attempts appear in configurations too. The load
        // failure wins over the neural engine one when both are set.
        state_->configurations.push_back(configuration);
        if (state_->loadFailure) return tl::unexpected(*state_->loadFailure);
        const auto& c = configuration.compute;
        if (state_->neuralEngineFailure && (c.melCompute == WhisperComputeUnits::cpuAndNeuralEngine ||
                                            c.audioEncoderCompute == WhisperComputeUnits::cpuAndNeuralEngine ||
                                            c.textDecoderCompute == WhisperComputeUnits::cpuAndNeuralEngine))
            return tl::unexpected(*state_->neuralEngineFailure);
    }
    // supports takes the same non-recursive mutex, so the block above has to end before this loop;
    // calling it with the lock held would deadlock.
    for (auto units : {configuration.compute.audioEncoderCompute, configuration.compute.textDecoderCompute})
        if (!supports(units))
            return tl::unexpected(WhisperFailure{WhisperError::placementUnavailable, "no neural engine"});
    return std::shared_ptr<WhisperPipeline>(std::make_shared<FakeWhisperPipeline>(state_));
}

} // namespace quillotte::platform
