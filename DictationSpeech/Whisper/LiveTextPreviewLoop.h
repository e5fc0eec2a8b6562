#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Preview/PreviewCadence.h"
#include "DictationCore/Support/Duration.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillotte {

// Shows words while the user still speaks: offered the whole sample buffer
// after every chunk, it re-decodes the newest window when enough new audio
// has come and the cadence allows, and emits the text. At most one decode
// runs; decodes slower than the cadence halve the rate. An actor on its
// serial executor; the decode runs wherever the decode function puts it.
class LiveTextPreviewLoop : public std::enable_shared_from_this<LiveTextPreviewLoop> {
public:
    using Decode = std::function<Task<std::optional<std::string>>(std::vector<float> window)>;
    using Emit = std::function<void(std::string text)>;
    using Reading = std::function<Duration()>;

    static std::shared_ptr<LiveTextPreviewLoop> make(SerialExecutor& executor, Duration cadence, double sampleRate,
                                                     double windowSeconds, Reading reading, Decode decode, Emit emit);
    // The uptime clock as a duration.
    static Duration uptimeReading();

    std::int64_t samplesPerTick() const { return samplesPerTick_; }
    std::int64_t windowSamples() const { return windowSamples_; }

    // Hops to the loop and ticks; true when a decode started. The samples
    // are read before the await ends.
    Task<bool> tick(std::span<const float> buffer);
    // Stops without waiting (on the loop's executor).
    Task<void> cancel();
    // Stops and waits for the decode in flight.
    Task<void> stop();
    // Waits for the decode in flight without cancelling it.
    Task<void> drain();

    Task<int> startedDecodes();
    Task<int> droppedTicks();
    Task<bool> isHalfRate();
    Task<bool> isRunning();
    Task<std::int64_t> samplesAtLastTick();

private:
    LiveTextPreviewLoop(SerialExecutor& executor, Duration cadence, std::int64_t samplesPerTick, std::int64_t windowSamples,
                        Reading reading, Decode decode, Emit emit)
        : executor_(executor), cadence_(cadence), samplesPerTick_(samplesPerTick), windowSamples_(windowSamples),
          reading_(std::move(reading)), decode_(std::move(decode)), emit_(std::move(emit)) {}

    bool tickOnLoop(std::span<const float> buffer);
    static Task<void> decodeTask(std::shared_ptr<LiveTextPreviewLoop> self, std::vector<float> window, Duration start);

    SerialExecutor& executor_;
    PreviewCadence cadence_;
    const std::int64_t samplesPerTick_;
    const std::int64_t windowSamples_;
    Reading reading_;
    Decode decode_;
    Emit emit_;
    std::int64_t samplesAtLastTick_ = 0;
    std::optional<TaskHandle<void>> inFlight_;
    bool isCancelled_ = false;
};

} // namespace quillotte
