#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct llama_context;
struct llama_model;
struct ggml_threadpool;

namespace quillotte::platform {

// A llama.cpp context with compute threads of its own, and the tokens its
// cache holds from position 0. Sessions of one model hand it on: the next
// session takes it with its cache and evaluates only where its own tokens
// differ from those. Used by one thread at a time.
class LlamaEvaluationContext {
public:
    // None when llama.cpp cannot make the context.
    static std::unique_ptr<LlamaEvaluationContext> make(llama_model* model, std::uint32_t contextSize, int threads);
    ~LlamaEvaluationContext();
    LlamaEvaluationContext(const LlamaEvaluationContext&) = delete;
    LlamaEvaluationContext& operator=(const LlamaEvaluationContext&) = delete;

    llama_context* get() const { return context_.get(); }

    std::vector<std::int32_t> cached;

private:
    struct ContextDeleter {
        void operator()(llama_context* context) const;
    };
    struct ThreadpoolDeleter {
        void operator()(ggml_threadpool* threadpool) const;
    };

    LlamaEvaluationContext() = default;

    // Kept from token to token: without a pool of its own, ggml starts and
    // joins its threads for every token. Declared before the context, which
    // uses it until it goes.
    std::unique_ptr<ggml_threadpool, ThreadpoolDeleter> threadpool_;
    std::unique_ptr<llama_context, ContextDeleter> context_;
};

} // namespace quillotte::platform
