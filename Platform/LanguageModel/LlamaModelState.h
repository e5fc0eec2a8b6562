#pragma once

#include "Platform/LanguageModel/LanguageModelAvailability.h"
#include "Platform/LanguageModel/LlamaEvaluationContext.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct llama_model;
struct llama_vocab;

namespace quillotte::platform {

// What the model and its sessions share: the options, the loaded model and
// the chat template's pieces. Internal to the llama.cpp backend.
class LlamaModelState {
public:
    using Token = std::int32_t;

    explicit LlamaModelState(LlamaLanguageModel::Options options);
    ~LlamaModelState();
    LlamaModelState(const LlamaModelState&) = delete;
    LlamaModelState& operator=(const LlamaModelState&) = delete;

    // Loads the model unless it is loaded; blocks. Any thread.
    LanguageModelAvailability ensureLoaded();
    bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }

    // Valid once loaded.
    llama_model* model() const { return model_.get(); }
    const llama_vocab* vocab() const { return vocab_; }
    std::int64_t contextSize() const;
    int threads() const { return threads_; }
    const LlamaLanguageModel::Options& options() const { return options_; }

    // The tokens of the conversation's opening: BOS (when the model wants
    // one), the template up to the instructions, the instructions.
    std::vector<Token> instructionTokens(std::string_view instructions) const;
    // The tokens after the instructions: the template between the turns, the
    // prompt, the template's opening of the answer.
    std::vector<Token> promptTokens(std::string_view prompt) const;

    // The context of the last session that ended, for the next one to take
    // with its cache; none after keepNoSpareContext.
    std::unique_ptr<LlamaEvaluationContext> takeSpareContext();
    void keepSpareContext(std::unique_ptr<LlamaEvaluationContext> context);
    void keepNoSpareContext();

    std::atomic<std::int64_t> abortedEvaluations{0};
    // Answers whose generation a stop ended, between tokens or inside one.
    std::atomic<std::int64_t> stoppedAnswers{0};

    // Models of this process not yet freed, with their contexts.
    static std::int64_t alive();

private:
    // Counts this state until the end of its destruction, after the model
    // and the spare context are freed: declared before them, it goes after.
    struct AliveCount {
        AliveCount();
        ~AliveCount();
        AliveCount(const AliveCount&) = delete;
        AliveCount& operator=(const AliveCount&) = delete;
    };
    struct FileStamp {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct Deleter {
        void operator()(llama_model* model) const;
    };

    std::vector<Token> tokenize(std::string_view text, bool special) const;
    void prepareTemplate();

    AliveCount aliveCount_;
    LlamaLanguageModel::Options options_;
    int threads_ = 1;
    std::mutex loadMutex_;
    std::atomic<bool> loaded_{false};
    std::unique_ptr<llama_model, Deleter> model_;
    const llama_vocab* vocab_ = nullptr;
    std::int64_t trainedContext_ = 0;
    // After the model: it goes first.
    std::mutex spareMutex_;
    std::unique_ptr<LlamaEvaluationContext> spare_;
    bool keepsSpare_ = true;
    std::optional<FileStamp> failedStamp_;
    std::string failure_;
    // The chat template around the instructions and the prompt.
    std::string opening_;
    std::string between_;
    std::string answerOpening_;
    bool addsBos_ = false;
};

} // namespace quillotte::platform
