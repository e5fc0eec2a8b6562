/*
 * Stands in for a language model that model() makes on demand and then keeps. Availability, token
 * counts and new sessions go through model() and are forwarded, or get a fallback result when the
 * runtimes give no entry. contextSize() alone never triggers a load.
 */
#include "Platform/Modules/DeferredLanguageModel.h"

namespace quillotte::platform {

namespace {

// The reason is taken by value so that the coroutine owns it after the caller returns.
Task<LanguageModelAvailability> unavailable(std::string reason) {
    co_return LanguageModelAvailability::unavailable(LanguageModelUnavailableReason::other, std::move(reason));
}

Task<tl::expected<std::int64_t, LanguageModelSessionError>> uncounted() {
    co_return tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable));
}

// A session of a model whose runtime is missing.
class UnloadableSession final : public LanguageModelSession {
public:
    // Such a session stays unusable even if a later call loads the runtimes, since it holds no
    // link back to them.
    explicit UnloadableSession(std::string instructions) : instructions_(std::move(instructions)) {}
    const std::string& instructions() const override { return instructions_; }
    Task<void> prewarm() override { co_return; }
    bool isResponding() const override { return false; }
    Task<tl::expected<std::string, LanguageModelSessionError>> respond(std::string, GenerationOptions) override {
        co_return tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable));
    }

private:
    std::string instructions_;
};

} // namespace

DeferredLanguageModel::DeferredLanguageModel(std::shared_ptr<ModelRuntimes> runtimes,
                                             LlamaLanguageModel::Options options)
    : runtimes_(std::move(runtimes)), options_(std::move(options)) {}

tl::expected<std::shared_ptr<LanguageModel>, std::string> DeferredLanguageModel::model() {
    // Held through the load, so concurrent first callers wait and share one model.
    std::lock_guard lock(mutex_);
    if (model_) return model_;
    auto entry = runtimes_->entry();
    // A failure is not stored here, so the next call asks the runtimes again.
    if (!entry) return tl::unexpected(entry.error());
    model_ = (*entry)->languageModel(options_);
    return model_;
}

Task<LanguageModelAvailability> DeferredLanguageModel::availability() {
    // This is a plain function returning a task, so any loading happens during the call, before
    // the task is awaited.
    auto made = model();
    if (!made) return unavailable("the language model's runtime cannot be loaded: " + made.error());
    return (*made)->availability();
}

std::int64_t DeferredLanguageModel::contextSize() const {
    std::lock_guard lock(mutex_);
    // Before the model exists, the configured size is given instead.
    return model_ ? model_->contextSize() : options_.contextSize;
}

Task<tl::expected<std::int64_t, LanguageModelSessionError>> DeferredLanguageModel::tokenCount(std::string text,
                                                                                              TokenCountRole role) {
    auto made = model();
    if (!made) return uncounted();
    return (*made)->tokenCount(std::move(text), role);
}

std::shared_ptr<LanguageModelSession> DeferredLanguageModel::makeSession(std::string instructions) {
    auto made = model();
    if (!made) return std::make_shared<UnloadableSession>(std::move(instructions));
    return (*made)->makeSession(std::move(instructions));
}

} // namespace quillotte::platform
