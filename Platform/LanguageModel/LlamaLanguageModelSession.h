#pragma once

#include "Platform/LanguageModel/LanguageModelSession.h"
#include "Platform/LanguageModel/LlamaEvaluationContext.h"
#include "Platform/LanguageModel/LlamaModelState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace quillotte::platform {

// A session of LlamaLanguageModel: one llama.cpp context, taken on first use
// from the model's last ended session or made, whose cache holds the
// conversation's opening and the instructions, and after an answer that
// answer's prompt, so that the next answer evaluates only where its
// instructions and prompt start to differ. The context is used by one
// blocking call at a time.
class LlamaLanguageModelSession final : public LanguageModelSession,
                                        public std::enable_shared_from_this<LlamaLanguageModelSession> {
public:
    LlamaLanguageModelSession(std::shared_ptr<LlamaModelState> state, std::string instructions);
    ~LlamaLanguageModelSession() override;

    const std::string& instructions() const override { return instructions_; }
    Task<void> prewarm() override;
    bool isResponding() const override { return responding_.load(); }
    Task<tl::expected<std::string, LanguageModelSessionError>> respond(std::string prompt,
                                                                       GenerationOptions options) override;

private:
    static Task<void> prewarmOn(std::shared_ptr<LlamaLanguageModelSession> self);
    static Task<tl::expected<std::string, LanguageModelSessionError>> respondOn(
        std::shared_ptr<LlamaLanguageModelSession> self, std::string prompt, GenerationOptions options);

    // On the blocking thread, under mutex_.
    tl::expected<void, LanguageModelSessionError> prepare(const std::stop_token& stop);
    tl::expected<std::string, LanguageModelSessionError> generate(const std::string& prompt,
                                                                  const GenerationOptions& options,
                                                                  const std::stop_token& stop);
    tl::expected<std::string, LanguageModelSessionError>
    generateLocked(const std::string& prompt, const GenerationOptions& options, const std::stop_token& stop);
    // Evaluates tokens after what the cache holds, in batches.
    tl::expected<void, LanguageModelSessionError> evaluate(std::span<const std::int32_t> tokens,
                                                           const std::stop_token& stop);
    // Brings the cache to hold `tokens`, keeping the longest run it already
    // starts with (at most `keepAtMost` tokens) and evaluating the rest.
    tl::expected<void, LanguageModelSessionError> evaluateReusing(const std::vector<std::int32_t>& tokens,
                                                                  std::size_t keepAtMost, const std::stop_token& stop);
    void forgetCache();
    static bool abortRequested(void* session);

    std::shared_ptr<LlamaModelState> state_;
    std::string instructions_;
    std::atomic<bool> responding_{false};
    std::mutex mutex_;
    // Its cache holds the instructions, then the last prompt and answer as
    // far as they were evaluated. Handed to the model's next session when
    // this one ends.
    std::unique_ptr<LlamaEvaluationContext> context_;
    // Tokens of the opening and the instructions.
    std::vector<std::int32_t> prefix_;
    // The stop token of the call under way, for the abort callback.
    std::atomic<const std::stop_token*> activeStop_{nullptr};
};

} // namespace quillotte::platform
