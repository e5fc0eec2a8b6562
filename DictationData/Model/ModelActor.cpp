/*
 * Makes a store actor's model context at first use, hands out that same one until it is released,
 * and releases it on the actor's executor.
 */
#include "DictationData/Model/ModelActor.h"

#include "DictationCore/Concurrency/Hop.h"

#include <cassert>

namespace quillotte {

ModelActor::ModelActor(std::shared_ptr<ModelContainer> container, SerialExecutor& executor)
    : container_(std::move(container)), executor_(executor) {}

ModelActor::~ModelActor() = default;

tl::expected<ModelContext*, ModelError> ModelActor::context() {
    assert(executor_.isCurrent());
    // Only making a context is refused during a repair; one already open is still handed out until
    // `releaseConnections` drops it.
    if (!context_ && container_->isRepairing())
        return tl::unexpected(ModelError{ModelError::Kind::storeUnavailable, {}, 0, "The store is being repaired"});
    if (!context_) {
        auto made = ModelContext::make(container_);
        if (!made) return tl::unexpected(made.error());
        context_ = std::move(*made);
    }
    return context_.get();
}

Task<void> ModelActor::closeContext() {
    co_await hop(executor_);
    releaseConnections();
}

void ModelActor::releaseConnections() { context_.reset(); }

} // namespace quillotte
