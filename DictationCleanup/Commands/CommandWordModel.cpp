/*
 * Keeps one word model for the whole process, together with the future of a load under way, both
 * behind one lock. A valid future means that nobody has taken the loaded model over yet: the first
 * reader to finish waiting moves it into place and clears the future.
 */
#include "DictationCleanup/Commands/CommandWordModel.h"

#include "DictationCore/Concurrency/RunBlocking.h"

#include <future>
#include <mutex>

namespace quillotte {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const platform::NgramModel>& held() {
    static std::shared_ptr<const platform::NgramModel> model;
    return model;
}
std::shared_future<std::shared_ptr<const platform::NgramModel>>& loading() {
    static std::shared_future<std::shared_ptr<const platform::NgramModel>> future;
    return future;
}

} // namespace

void CommandWordModel::use(std::shared_ptr<const platform::NgramModel> model) {
    std::lock_guard guard(lock());
    // A reader already waiting in current then finds no future and returns this model instead of
    // the loaded one.
    loading() = {};
    held() = std::move(model);
}

void CommandWordModel::loadAhead(Loader loader) {
    std::lock_guard guard(lock());
    // The async policy starts the load now; the default policy could put it off until the first
    // get.
    loading() = std::async(std::launch::async, std::move(loader)).share();
}

std::shared_ptr<const platform::NgramModel> CommandWordModel::current() {
    std::shared_future<std::shared_ptr<const platform::NgramModel>> pending;
    {
        std::lock_guard guard(lock());
        if (!loading().valid()) return held();
        pending = loading();
    }
    // Waits with the lock released, so that a model can be set meanwhile.
    std::shared_ptr<const platform::NgramModel> model = pending.get();
    std::lock_guard guard(lock());
    // A model set meanwhile wins over the one loaded.
    if (loading().valid()) {
        loading() = {};
        held() = std::move(model);
    }
    return held();
}

Task<void> CommandWordModel::whenLoaded(BlockingPool& pool) {
    {
        // The lock ends with this block because the coroutine may resume on another thread, and a
        // mutex must be unlocked by the thread that locked it.
        std::lock_guard guard(lock());
        if (!loading().valid()) co_return;
    }
    co_await runBlocking(pool, [](std::stop_token) { (void)current(); });
}

CommandWordModel::Scope::Scope(std::shared_ptr<const platform::NgramModel> model) : before_(current()) {
    use(std::move(model));
}

CommandWordModel::Scope::~Scope() { use(std::move(before_)); }

} // namespace quillotte
