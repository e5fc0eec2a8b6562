#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

// A configurable engine that keeps every configuration it is given. With a
// gate, each configure waits for one value on it (a slow engine).
class RecordingSpeechEngine final : public ConfigurableSpeechEngine {
public:
    explicit RecordingSpeechEngine(SpeechEngineCapabilities capabilities, std::string identifier = "whisper")
        : capabilities_(capabilities), identifier_(std::move(identifier)) {}

    std::string identifier() const override { return identifier_; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability::available(); }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override { co_return tl::expected<void, SpeechEngineError>{}; }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<void> cancel() override { co_return; }
    SpeechEngineCapabilities capabilities() const override { return capabilities_; }
    // Counts on entry and records after the gate. While a first call waits, configuresStarted is 1
    // and configurations is empty; once a value arrives both stand at one.
    Task<void> configure(SpeechEngineConfiguration configuration) override {
        ++configuresStarted;
        // The value itself is thrown away, as its arrival is what matters. Without a gate the call
        // does not wait.
        if (gate) (void)co_await gate->next();
        configurations.push_back(std::move(configuration));
    }
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override { co_return SpeechEngineSessionDescriptor{}; }
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(AsyncStream<AudioChunk>) override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }

    std::vector<SpeechEngineConfiguration> configurations;
    int configuresStarted = 0;
    // Set by a test before the configure it wants to hold back.
    std::optional<AsyncStream<int>> gate;

private:
    SpeechEngineCapabilities capabilities_;
    std::string identifier_;
};

// An engine that takes no configuration.
class PlainSpeechEngine final : public SpeechEngine {
public:
    std::string identifier() const override { return "rule-based"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability::available(); }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override { co_return tl::expected<void, SpeechEngineError>{}; }
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk>) override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<void> cancel() override { co_return; }
};

} // namespace quillotte::testing
