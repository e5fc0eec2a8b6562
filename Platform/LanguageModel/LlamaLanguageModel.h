#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "Platform/LanguageModel/LanguageModel.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace quillotte::platform {

class LlamaModelState;

// The system language model over llama.cpp, running a GGUF file on the CPU.
// The file is loaded on first use (availability, prewarm or respond) on the
// blocking pool and kept for the object's life; a missing file reads as
// modelNotReady and is looked for again on every call, a file that does not
// load as `other` with llama.cpp's reason, tried again once it changes.
//
// Each session has a llama.cpp context of its own: prewarm evaluates the
// chat template's opening and the instructions into its cache, and each
// answer starts from there, evaluating only the tokens after those its cache
// already holds in the same order. An ended session's context (one, the
// latest) is kept for the next session, which so reuses what the two
// conversations begin with. Texts are wrapped in the model's chat template
// (ChatML when it has none); the template's own markers are the only text
// read as control tokens, so no dictated or copied text can open a turn.
// Generation is greedy and stops at an end token, at the context's end, at
// the answer limit, or when the awaiting task is cancelled: its stop token is
// checked before every token and is wired to llama.cpp's abort callback, so a
// running evaluation stops between two graph nodes.
//
// Thread-safe; the blocking work runs on `blocking`.
class LlamaLanguageModel final : public LanguageModel {
public:
    struct Options {
        // None: no model is configured (modelNotReady).
        std::optional<std::filesystem::path> modelFile;
        // At most the model's trained context.
        std::int64_t contextSize = 4096;
        // 0: half the cores, between 1 and 4 (more threads wait on each
        // other more than they help a small model).
        int threads = 0;
        BlockingPool* blocking = nullptr;
        // Called on the blocking thread before every llama_decode.
        std::function<void()> beforeDecodeForTesting;
    };

    static std::shared_ptr<LlamaLanguageModel> make(Options options);
    ~LlamaLanguageModel() override;

    Task<LanguageModelAvailability> availability() override;
    std::int64_t contextSize() const override;
    Task<tl::expected<std::int64_t, LanguageModelSessionError>> tokenCount(std::string text,
                                                                           TokenCountRole role) override;
    std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) override;

    int threads() const;
    // From now on every session makes a context of its own and evaluates
    // its instructions anew, as a comparison's baseline.
    void keepNoSpareContext();
    // How many evaluations llama.cpp cut short through the abort callback.
    std::int64_t abortedEvaluationsForTesting() const;
    // How many answers a stop ended before their generation was done.
    std::int64_t stoppedAnswersForTesting() const;
    // How many models of this process are not yet freed with their llama.cpp
    // contexts. A model outlives this object while a session holds it, as an
    // answer cut by a time limit does until its blocking work has wound down
    // and its task has ended.
    static std::int64_t modelsAliveForTesting();

private:
    explicit LlamaLanguageModel(std::shared_ptr<LlamaModelState> state);

    std::shared_ptr<LlamaModelState> state_;
};

} // namespace quillotte::platform
