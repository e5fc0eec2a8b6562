/*
 * Creates a llama.cpp context together with its own thread pool and frees both through the
 * deleters.
 */
#include "Platform/LanguageModel/LlamaEvaluationContext.h"

#include <ggml-cpu.h>
#include <llama.h>

#include <algorithm>

namespace quillotte::platform {

void LlamaEvaluationContext::ContextDeleter::operator()(llama_context* context) const { llama_free(context); }
void LlamaEvaluationContext::ThreadpoolDeleter::operator()(ggml_threadpool* threadpool) const {
    ggml_threadpool_free(threadpool);
}

std::unique_ptr<LlamaEvaluationContext> LlamaEvaluationContext::make(llama_model* model, std::uint32_t contextSize,
                                                                     int threads) {
    llama_context_params params = llama_context_default_params();
    params.n_ctx = contextSize;
    // At most 512 tokens go into one batch, and never more than the context holds: a size of 4096
    // gives 512, a size of 256 gives 256.
    params.n_batch = std::min<uint32_t>(params.n_ctx, 512);
    params.n_ubatch = params.n_batch;
    params.n_seq_max = 1;
    params.n_threads = threads;
    params.n_threads_batch = threads;
    params.no_perf = true;
    // Uses new because the constructor is private, out of reach of std::make_unique. On failure
    // the early return destroys the half-made object.
    std::unique_ptr<LlamaEvaluationContext> made(new LlamaEvaluationContext);
    made->context_.reset(llama_init_from_model(model, params));
    if (!made->context_) return nullptr;
    ggml_threadpool_params pool = ggml_threadpool_params_default(threads);
    // The null batch pool in the attach call makes llama.cpp use this pool for batches too.
    made->threadpool_.reset(ggml_threadpool_new(&pool));
    // Without one, ggml's own threads per call still serve.
    if (made->threadpool_) llama_attach_threadpool(made->context_.get(), made->threadpool_.get(), nullptr);
    return made;
}

LlamaEvaluationContext::~LlamaEvaluationContext() = default;

} // namespace quillotte::platform
