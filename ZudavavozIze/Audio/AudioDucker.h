#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Audio/AudioOutputVolumeControlling.h"
#include "ZudavavozIze/Audio/DuckedOutput.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quillotte {

// Turns the default output's volume down while the user dictates and puts
// it back afterwards, output by output (a device and its data source). An
// output gone at the restore keeps its volume in `deferred` until it
// returns. A heartbeat puts the volume back when the dictation is no longer
// confirmed live for more than 4 s.
//
// Not the main thread, as where the volume is a local call: here each call is a server round trip.
// Confined to `executor`: every operation, the owner's writes, both tasks and
// the output listeners (which hop there). The application gives it a thread
// of its own, since each call is a round trip to the sound server that would
// otherwise hold up whatever shares the thread (the end of a dictation, at
// key-up). Made with make(); tasks hold it weakly.
class AudioDucker : public std::enable_shared_from_this<AudioDucker> {
public:
    enum class PutBackOutcome { landed, leftAlone, refused, notLive };

    struct Dependencies {
        std::shared_ptr<AudioOutputVolumeControlling> output;
        Executor& executor;
        ContinuousClock& clock;
        Duration verificationInterval = milliseconds(150);
        Duration heartbeatInterval = milliseconds(500);
        // Seconds on the uptime clock: the clock of lastConfirmed.
        std::function<double()> now;
    };

    static std::shared_ptr<AudioDucker> make(Dependencies dependencies);

    void turnDownOutput();
    void restoreOutput();
    void restoreDeferredOutputs();
    void outputsChanged();

    // Written by the owner.
    bool isDictating = false;
    double lastConfirmed = 0;
    // Whether the session is still listening, asked by the heartbeat: while
    // it answers true the dictation counts as confirmed, so a silent
    // stretch (no waveform change, hence no owner update) does not put the
    // volume back in the middle of a dictation: music back while the user
    // still dictates would be a plainly wrong result.
    std::function<bool()> isSessionLive;

    bool hasTurnedDown() const { return !turnedDown_.empty(); }
    const std::map<DuckedOutput, float>& deferred() const { return deferred_; }
    double now() const { return d_.now(); }
    Executor& executor() const { return d_.executor; }

private:
    struct TurnedDown {
        std::optional<DuckedOutput> output;
        AudioOutputVolumeControlling::DeviceId device = 0;
        float found = 0;
    };

    explicit AudioDucker(Dependencies dependencies);
    PutBackOutcome putBack(AudioOutputVolumeControlling::DeviceId device, const std::optional<std::string>& uid,
                           std::optional<std::uint32_t> dataSource, float target, float lowered);
    bool isLive(AudioOutputVolumeControlling::DeviceId device, const std::string& uid,
                std::optional<std::uint32_t> dataSource);
    void logPutBack(const char* occasion, AudioOutputVolumeControlling::DeviceId device,
                    const std::optional<std::string>& uid, std::optional<std::uint32_t> source, float target,
                    PutBackOutcome outcome);
    void defer(const TurnedDown& record);
    void watchOutputs();
    void watchSource(AudioOutputVolumeControlling::DeviceId device);
    void startHeartbeat();
    static Task<void> heartbeat(std::weak_ptr<AudioDucker> weak, ContinuousClock* clock, Duration interval);
    static Task<void> verify(std::weak_ptr<AudioDucker> weak, ContinuousClock* clock, Duration interval,
                             std::vector<std::pair<TurnedDown, AudioOutputVolumeControlling::DeviceId>> list);

    Dependencies d_;
    std::vector<TurnedDown> turnedDown_;
    std::map<DuckedOutput, float> deferred_;
    bool isWatchingOutputs_ = false;
    std::set<AudioOutputVolumeControlling::DeviceId> devicesWatchedForSource_;
    std::optional<TaskHandle<void>> verification_;
    std::optional<TaskHandle<void>> heartbeat_;
    platform::Logger log_{"Ducker"};
};

std::string_view caseName(AudioDucker::PutBackOutcome outcome);

} // namespace quillotte
