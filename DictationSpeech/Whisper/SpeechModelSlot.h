#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationSpeech/Whisper/SpeechModelPayload.h"
#include "DictationSpeech/Whisper/SpeechModelStage.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

enum class SpeechModelSlotError { loadProducedNothing };
inline std::string_view errorDomain(SpeechModelSlotError) { return "quillotte.SpeechModelSlotError"; }
inline long errorCode(SpeechModelSlotError e) { return static_cast<long>(e); }

// Holds at most one loaded copy of a speech model and the stage it runs on.
// Concurrent requests for the stage being loaded share one load; a served
// copy is released before another is loaded, so two are never held at once;
// a failed load leaves the slot empty. An actor on its serial executor: every
// wait inside lets other calls run. The engine that owns it makes it with
// `make` and keeps it for its life.
class SpeechModelSlot : public std::enable_shared_from_this<SpeechModelSlot> {
public:
    using Payload = std::shared_ptr<SpeechModelPayload>;
    using LoadResult = tl::expected<Payload, AnyError>;
    // Gives a payload for the stage, or fails with an error of its own.
    using Loader = std::function<Task<LoadResult>(SpeechModelStage)>;
    // Told each change of the served stage, on the slot's executor; must not block.
    using ServingObserver = std::function<void(std::optional<SpeechModelStage>)>;

    static std::shared_ptr<SpeechModelSlot> make(SerialExecutor& executor);

    Task<std::optional<SpeechModelStage>> serving();
    Task<void> setServingObserver(ServingObserver observer);
    // Waits for a load in flight (ignoring how it ends), then the served copy
    // (null when none).
    Task<Payload> currentPayload();
    Task<bool> isLoading();
    Task<std::optional<SpeechModelStage>> inFlightStage();

    // load without releasing first.
    [[nodiscard]] Task<LoadResult> ensureLoaded(SpeechModelStage stage, Loader loader);
    // Nothing when the stage is served already; otherwise a forced load.
    [[nodiscard]] Task<tl::expected<void, AnyError>> serve(SpeechModelStage stage, Loader loader);
    // Cancels a load in flight and waits for it, then releases.
    Task<void> cancelAndRelease();
    // Joins a load of the same stage (when not forced), reuses the served copy
    // of the stage (when not forced), or loads: the served copy is released
    // first when forced or when one is held. The loader's error passes on
    // and leaves the slot empty.
    [[nodiscard]] Task<LoadResult> load(SpeechModelStage stage, bool force, Loader loader);
    // Unloads and forgets the served copy; the observer hears absence when
    // a copy was served.
    Task<void> release();

private:
    explicit SpeechModelSlot(SerialExecutor& executor) : executor_(executor) {}

    static Task<LoadResult> loadTask(std::shared_ptr<SpeechModelSlot> self, bool releaseFirst, SpeechModelStage stage,
                                     Loader loader);
    Task<void> releaseOnActor();
    void adopt(Payload payload, SpeechModelStage stage);
    void finishInFlight(const TaskHandle<LoadResult>& task);

    SerialExecutor& executor_;
    std::optional<SpeechModelStage> serving_;
    Payload payload_;
    std::optional<TaskHandle<LoadResult>> inFlight_;
    std::optional<SpeechModelStage> inFlightStage_;
    ServingObserver servingObserver_;
};

} // namespace quillotte
