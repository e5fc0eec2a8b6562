/*
 * Loads model copies on request and keeps the latest with its stage. A load joins, waits for or
 * reuses what is there, or spawns a task that releases the old copy, calls the loader and adopts
 * the result. Each wait lets other calls change the slot, so code hops back to the executor before
 * it touches the fields again.
 */
#include "DictationSpeech/Whisper/SpeechModelSlot.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

std::shared_ptr<SpeechModelSlot> SpeechModelSlot::make(SerialExecutor& executor) {
    return std::shared_ptr<SpeechModelSlot>(new SpeechModelSlot(executor));
}

Task<std::optional<SpeechModelStage>> SpeechModelSlot::serving() {
    co_await hop(executor_);
    co_return serving_;
}

Task<void> SpeechModelSlot::setServingObserver(ServingObserver observer) {
    co_await hop(executor_);
    servingObserver_ = std::move(observer);
}

Task<SpeechModelSlot::Payload> SpeechModelSlot::currentPayload() {
    co_await hop(executor_);
    if (inFlight_) {
        TaskHandle<LoadResult> running = *inFlight_;
        co_await running.join();
        co_await hop(executor_);
    }
    co_return payload_;
}

Task<bool> SpeechModelSlot::isLoading() {
    co_await hop(executor_);
    co_return inFlight_.has_value();
}

Task<std::optional<SpeechModelStage>> SpeechModelSlot::inFlightStage() {
    co_await hop(executor_);
    co_return inFlightStage_;
}

Task<SpeechModelSlot::LoadResult> SpeechModelSlot::ensureLoaded(SpeechModelStage stage, Loader loader) {
    LoadResult result = co_await load(stage, false, std::move(loader));
    co_return result;
}

Task<tl::expected<void, AnyError>> SpeechModelSlot::serve(SpeechModelStage stage, Loader loader) {
    co_await hop(executor_);
    if (serving_ == stage) co_return tl::expected<void, AnyError>{};
    LoadResult result = co_await load(stage, true, std::move(loader));
    if (!result) co_return tl::unexpected(result.error());
    co_return tl::expected<void, AnyError>{};
}

Task<void> SpeechModelSlot::cancelAndRelease() {
    co_await hop(executor_);
    if (inFlight_) {
        TaskHandle<LoadResult> running = *inFlight_;
        running.cancel();
        // Joined before the release because cancelling is a request: a load that is nearly done
        // can still adopt its copy, which the release below then unloads.
        co_await running.join();
        co_await hop(executor_);
    }
    inFlight_.reset();
    inFlightStage_.reset();
    co_await releaseOnActor();
}

Task<SpeechModelSlot::LoadResult> SpeechModelSlot::load(SpeechModelStage stage, bool force, Loader loader) {
    co_await hop(executor_);
    // The joining caller's own loader is dropped, and it gets the first caller's result, error
    // included.
    if (!force && inFlight_ && inFlightStage_ == stage) {
        TaskHandle<LoadResult> running = *inFlight_;
        LoadResult joined = co_await running.value();
        co_await hop(executor_);
        co_return joined;
    }
    if (inFlight_) {
        TaskHandle<LoadResult> running = *inFlight_;
        co_await running.join();
        co_await hop(executor_);
        // The load's starter clears these too, and either may resume first; the comparison keeps a
        // newer load's entry from being wiped.
        if (inFlight_ && *inFlight_ == running) {
            inFlight_.reset();
            inFlightStage_.reset();
        }
    }
    // Asked after the wait, as the load just ended may have brought this very stage.
    if (!force && payload_ && serving_ == stage) co_return LoadResult(payload_);
    const bool releaseFirst = force || payload_ != nullptr;
    TaskHandle<LoadResult> task = spawn(executor_, loadTask(shared_from_this(), releaseFirst, stage, std::move(loader)));
    inFlight_ = task;
    inFlightStage_ = stage;
    LoadResult result = co_await task.value();
    co_await hop(executor_);
    finishInFlight(task);
    if (!result) co_await releaseOnActor();
    co_return result;
}

// Holds the slot by shared pointer, so it lives until the load ends. Example: with graphics
// served, a load for the neural engine unloads graphics, the observer hears absence, the loader
// runs and the observer hears the neural engine; if the loader fails, absence is the last it
// heard.
Task<SpeechModelSlot::LoadResult> SpeechModelSlot::loadTask(std::shared_ptr<SpeechModelSlot> self, bool releaseFirst,
                                                            SpeechModelStage stage, Loader loader) {
    co_await hop(self->executor_);
    if (releaseFirst) co_await self->releaseOnActor();
    LoadResult loaded = co_await loader(stage);
    co_await hop(self->executor_);
    if (!loaded) co_return loaded;
    // A loader that gives a null copy fails the load, as a plainly wrong result: serving it would serve nothing.
    if (!*loaded) co_return tl::unexpected(AnyError(SpeechModelSlotError::loadProducedNothing));
    self->adopt(*loaded, stage);
    co_return loaded;
}

Task<void> SpeechModelSlot::release() {
    co_await hop(executor_);
    co_await releaseOnActor();
}

Task<void> SpeechModelSlot::releaseOnActor() {
    // Emptied before the unload, whose wait lets other calls in: they find no copy instead of one
    // being unloaded, and a second release can't unload it twice.
    Payload payload = std::move(payload_);
    const std::optional<SpeechModelStage> served = serving_;
    payload_.reset();
    serving_.reset();
    if (payload) {
        co_await payload->unload();
        co_await hop(executor_);
    }
    if (served && servingObserver_) servingObserver_(std::nullopt);
}

// Overwrites the fields without unloading, so a held copy must be released before. Both are set
// before the observer is told.
void SpeechModelSlot::adopt(Payload payload, SpeechModelStage stage) {
    payload_ = std::move(payload);
    serving_ = stage;
    if (servingObserver_) servingObserver_(stage);
}

void SpeechModelSlot::finishInFlight(const TaskHandle<LoadResult>& task) {
    if (inFlight_ && *inFlight_ == task) {
        inFlight_.reset();
        inFlightStage_.reset();
    }
}

} // namespace quillotte
