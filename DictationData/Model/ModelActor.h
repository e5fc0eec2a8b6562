#pragma once

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/ModelError.h"

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"

#include <tl/expected.hpp>

#include <memory>

namespace quillotte {

// The base of a store actor: a serial executor (in the app a ThreadExecutor
// of the actor's own, so SQLite's blocking calls hold up nothing else) and
// the one model context, with its own connection, that the actor works
// through. Every operation begins with `co_await hop(executor())` and runs
// to its end without suspending, so operations never interleave.
class ModelActor {
public:
    ModelActor(std::shared_ptr<ModelContainer> container, SerialExecutor& executor);
    virtual ~ModelActor();
    ModelActor(const ModelActor&) = delete;
    ModelActor& operator=(const ModelActor&) = delete;

    SerialExecutor& executor() const { return executor_; }
    const std::shared_ptr<ModelContainer>& container() const { return container_; }

    // Only on executor(). Made, with its connection, at first use; after a
    // failure the next call tries again.
    [[nodiscard]] tl::expected<ModelContext*, ModelError> context();

    // Lets go of every connection to the store files (pending changes are
    // dropped), so that a damaged file can be set aside; the next operation
    // opens new ones, unless the container is being repaired.
    [[nodiscard]] Task<void> closeContext();

protected:
    // Only on executor(). Actors with connections of their own add them.
    virtual void releaseConnections();

private:
    std::shared_ptr<ModelContainer> container_;
    SerialExecutor& executor_;
    std::unique_ptr<ModelContext> context_;
};

} // namespace quillotte
