#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/LanguageModel/PrivateCloudLanguageModel.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillotte::platform {

// What a fake model answers to one prompt, after `delay` on the clock. A
// hanging reply answers only when the awaiting task is cancelled.
struct FakeReply {
    struct Hang {};
    std::variant<std::string, LanguageModelSessionError, Hang> outcome;
    Duration delay{};

    static FakeReply text(std::string answer, Duration after = {}) { return {std::move(answer), after}; }
    static FakeReply error(LanguageModelSessionError e, Duration after = {}) { return {std::move(e), after}; }
    static FakeReply hang() { return {Hang{}, {}}; }
};

using FakeReplyScript = std::function<FakeReply(const std::string& instructions, const std::string& prompt)>;

// A session of the fake models: answers by the model's script, waiting on
// its clock, and records what it was asked.
class FakeLanguageModelSession final : public LanguageModelSession {
public:
    FakeLanguageModelSession(std::string instructions, ContinuousClock& clock, std::shared_ptr<FakeReplyScript> script);

    // How long a prewarm takes on the clock.
    Duration prewarmDelay{};

    const std::string& instructions() const override { return instructions_; }
    Task<void> prewarm() override;
    bool isResponding() const override;
    Task<tl::expected<std::string, LanguageModelSessionError>> respond(std::string prompt,
                                                                       GenerationOptions options) override;

    int prewarmCount() const;
    std::vector<std::string> prompts() const;
    std::vector<GenerationOptions> options() const;
    // Makes the session report itself busy, as one still answering would.
    void setRespondingForTesting(bool responding);

private:
    std::string instructions_;
    ContinuousClock& clock_;
    std::shared_ptr<FakeReplyScript> script_;
    mutable std::mutex mutex_;
    int prewarms_ = 0;
    int responding_ = 0;
    bool forcedResponding_ = false;
    std::vector<std::string> prompts_;
    std::vector<GenerationOptions> options_;
};

// The system language model in memory: its availability, context size and
// token counts are knobs; sessions answer by `script`. Counts are
// characters / 4 rounded up, plus `roleOverhead` tokens.
class FakeLanguageModel final : public LanguageModel {
public:
    explicit FakeLanguageModel(ContinuousClock& clock);

    LanguageModelAvailability availabilityAnswer = LanguageModelAvailability::available();
    std::int64_t contextSizeValue = 4096;
    std::int64_t roleOverhead = 0;
    bool countingFails = false;
    // How long each new session's prewarm takes.
    Duration prewarmDelay{};

    // Answers every prompt; by default with the text after the request line.
    void setScript(FakeReplyScript script);

    Task<LanguageModelAvailability> availability() override;
    std::int64_t contextSize() const override { return contextSizeValue; }
    Task<tl::expected<std::int64_t, LanguageModelSessionError>> tokenCount(std::string text,
                                                                           TokenCountRole role) override;
    std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) override;

    std::vector<std::shared_ptr<FakeLanguageModelSession>> sessions() const;
    // Every session's prompts, session by session.
    std::vector<std::string> prompts() const;
    int availabilityCalls() const;
    int tokenCountCalls() const;

    // The transcript at the end of a clean-up prompt (after its last blank line).
    static std::string transcriptOf(const std::string& prompt);

private:
    ContinuousClock& clock_;
    std::shared_ptr<FakeReplyScript> script_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<FakeLanguageModelSession>> sessions_;
    int availabilityCalls_ = 0;
    int tokenCountCalls_ = 0;
};

// The private-cloud model in memory, with the same sessions.
class FakePrivateCloudLanguageModel final : public PrivateCloudLanguageModel {
public:
    explicit FakePrivateCloudLanguageModel(ContinuousClock& clock);

    PrivateCloudAvailability availabilityAnswer = PrivateCloudAvailability::available();
    tl::expected<std::int64_t, LanguageModelSessionError> contextSizeAnswer = 8192;
    // How long a prewarm of each new session takes on the clock.
    Duration prewarmDelay{};

    void setScript(FakeReplyScript script);

    Task<PrivateCloudAvailability> availability() override;
    Task<tl::expected<std::int64_t, LanguageModelSessionError>> contextSize() override;
    std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) override;

    std::vector<std::shared_ptr<FakeLanguageModelSession>> sessions() const;
    int contextSizeCalls() const;

private:
    ContinuousClock& clock_;
    std::shared_ptr<FakeReplyScript> script_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<FakeLanguageModelSession>> sessions_;
    int contextSizeCalls_ = 0;
};

} // namespace quillotte::platform
