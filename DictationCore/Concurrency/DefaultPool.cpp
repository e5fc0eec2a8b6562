/*
 * Resolves the default pool through one atomic pointer, with a fallback built on first need.
 */
#include "DictationCore/Concurrency/DefaultPool.h"

#include "DictationCore/Concurrency/SharedPool.h"

#include <atomic>

namespace quillotte {

namespace {
std::atomic<Executor*> installedPool{nullptr};
}

Executor& defaultPool() {
    if (Executor* pool = installedPool.load(std::memory_order_acquire)) return *pool;
    static SharedPool fallback;
    return fallback;
}

DefaultPoolScope::DefaultPoolScope(Executor& pool) : previous_(installedPool.exchange(&pool)) {}

// Puts back the pool found at construction, so nested scopes have to end in reverse order.
DefaultPoolScope::~DefaultPoolScope() { installedPool.store(previous_); }

} // namespace quillotte
