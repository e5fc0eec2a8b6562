/*
 * Reads and sets sink volumes through libpulse and tells watchers about sink and server changes.
 * Each query sends a request under the loop's lock and waits, for a bounded time, until a callback
 * on the event thread has filled in a structure on the caller's stack. A device id is the sink's
 * index plus one, which leaves 0 for no device: sink 0 is device 1. Events come from one
 * subscription, made when the first watcher is added, and watchers run on the event thread.
 */
#include "Platform/Audio/PulseVolumeControl.h"

#include "Platform/Audio/PulseBoundedWait.h"
#include "Platform/Audio/PulseContextConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace quillotte::platform {

namespace {

struct SinkFacts {
    std::uint32_t index = PA_INVALID_INDEX;
    std::string name;
    std::optional<std::string> activePort;
    pa_cvolume volume{};
    bool found = false;
};

// Called once with the sink, if it exists, and once more with a non-zero eol at the end or on an
// error; only that last call wakes the waiter. An unknown sink thus leaves `found` false. The
// strings are copied because the info is valid only during the call.
void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* facts = static_cast<std::pair<SinkFacts*, pa_threaded_mainloop*>*>(userdata);
    if (eol == 0 && info) {
        SinkFacts& f = *facts->first;
        f.found = true;
        f.index = info->index;
        f.name = info->name ? info->name : "";
        f.activePort = info->active_port && info->active_port->name ? std::optional<std::string>(info->active_port->name)
                                                                     : std::nullopt;
        f.volume = info->volume;
    }
    if (eol != 0) pa_threaded_mainloop_signal(facts->second, 0);
}

} // namespace

struct PulseVolumeControl::Impl {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Guards the three watcher lists. The event thread takes it with the loop locked, so nobody
    // may ask for the loop's lock while holding it.
    std::mutex watchersMutex;
    std::map<std::uint32_t, std::vector<std::function<void()>>> sourceWatchers;
    std::vector<std::function<void()>> deviceWatchers, defaultWatchers;
    bool subscribed = false;
    bool unresponsive = false; // under the loop's lock

    // The thread is stopped first, so no callback runs while the context goes; the loop, whose API
    // the context uses, is freed last.
    ~Impl() {
        if (loop) pa_threaded_mainloop_stop(loop);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_threaded_mainloop_free(loop);
    }

    bool ready() const { return pa_context_get_state(context) == PA_CONTEXT_READY; }

    // Waits, under the loop's lock, for an operation to end; one the server
    // leaves unanswered is cancelled, so its callback never runs late. After
    // one time-out the next calls wait only briefly until the server answers
    // again: a hung server must not stall the main thread call after call,
    // and the connection stays, so a lowered volume can still be put back
    // once it recovers.
    void wait(pa_operation* op) {
        // A null operation means that the request could not be sent; the caller's result then
        // keeps its empty state.
        if (!op) return;
        const auto limit = unresponsive ? std::chrono::milliseconds(250) : kPulseReplyLimit;
        // A lost connection also ends the wait, since no reply would follow.
        const bool ended = pulseWaitUntil(
            loop, [&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING || !ready(); }, limit);
        unresponsive = !ended;
        // The callbacks write to variables on the caller's stack, so an operation must not outlive
        // this wait.
        if (!ended) pa_operation_cancel(op);
        pa_operation_unref(op);
    }

    // Takes the loop's lock and blocks, so it cannot be used on the event thread, and neither can
    // the public calls built on it. When the sink is gone, the connection is down or the time runs
    // out, `found` stays false.
    SinkFacts sinkByIndex(std::uint32_t index) {
        SinkFacts facts;
        std::pair<SinkFacts*, pa_threaded_mainloop*> user{&facts, loop};
        pa_threaded_mainloop_lock(loop);
        if (ready()) wait(pa_context_get_sink_info_by_index(context, index, onSinkInfo, &user));
        pa_threaded_mainloop_unlock(loop);
        return facts;
    }
    SinkFacts sinkByName(const std::string& name) {
        SinkFacts facts;
        std::pair<SinkFacts*, pa_threaded_mainloop*> user{&facts, loop};
        pa_threaded_mainloop_lock(loop);
        if (ready()) wait(pa_context_get_sink_info_by_name(context, name.c_str(), onSinkInfo, &user));
        pa_threaded_mainloop_unlock(loop);
        return facts;
    }

    // One subscription serves every kind of watcher; later calls return at once.
    void subscribe() {
        // Under the loop's lock.
        if (subscribed) return;
        subscribed = true;
        pa_context_set_subscribe_callback(context, onEvent, this);
        pa_operation* op = pa_context_subscribe(
            context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
            nullptr);
        if (op) pa_operation_unref(op);
    }

    // Sorts an event to its watchers: a server event to the default-output ones, a sink added or
    // removed to the device ones, a changed sink to those of that device (index 4 looks up device
    // 5). A sink change can be about anything, its volume included, so a watcher has to compare
    // dataSource() itself.
    static void onEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        std::vector<std::function<void()>> toCall;
        {
            std::lock_guard lock(self->watchersMutex);
            if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
                toCall = self->defaultWatchers;
            } else if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
                if (kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
                    if (auto it = self->sourceWatchers.find(index + 1); it != self->sourceWatchers.end()) toCall = it->second;
                } else {
                    toCall = self->deviceWatchers;
                }
            }
        }
        // Called from copies, with the mutex released, so a watcher can add another to the lists
        // without blocking on it. The loop's lock is still held, so a watcher has to leave volume
        // queries to another thread.
        for (auto& f : toCall) f();
    }
};

std::unique_ptr<PulseVolumeControl> PulseVolumeControl::connect(int timeoutMilliseconds, PulseConnectOutcome* outcome) {
    PulseConnectOutcome ignored;
    PulseConnectOutcome& ended = outcome ? *outcome : ignored;
    // Covers the returns before a connection is tried.
    ended = {PulseConnectOutcome::Step::loopNotStarted, PA_ERR_INTERNAL};
    auto impl = std::make_unique<Impl>();
    impl->loop = pa_threaded_mainloop_new();
    if (!impl->loop) return nullptr;
    impl->context = pa_context_new(pa_threaded_mainloop_get_api(impl->loop), "com.zop.quillotte");
    if (!impl->context) return nullptr;
    // No server is started just to control its volume.
    ended = pulseConnectContext(impl->loop, impl->context, false, std::chrono::milliseconds(timeoutMilliseconds));
    if (!ended.isReady()) return nullptr;
    return std::unique_ptr<PulseVolumeControl>(new PulseVolumeControl(std::move(impl)));
}

PulseVolumeControl::PulseVolumeControl(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
PulseVolumeControl::~PulseVolumeControl() = default;

// The 32-bit FNV-1a hash of the name's bytes, with the multiplication wrapping as unsigned. The
// same name gives the same code in every run, and different names can in principle share one.
// Reading bytes as unsigned keeps those above 127 from being sign-extended.
std::uint32_t PulseVolumeControl::portCode(const std::string& portName) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : portName) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Takes two requests: the server's default sink name, then that sink's index. A sink that
// disappears between them gives no device.
std::optional<OutputVolumeControl::DeviceId> PulseVolumeControl::defaultOutputDevice() {
    std::string name;
    struct User {
        std::string* name;
        pa_threaded_mainloop* loop;
    } user{&name, d->loop};
    pa_threaded_mainloop_lock(d->loop);
    if (d->ready()) {
        d->wait(pa_context_get_server_info(
            d->context,
            [](pa_context*, const pa_server_info* info, void* u) {
                auto* user = static_cast<User*>(u);
                if (info && info->default_sink_name) *user->name = info->default_sink_name;
                pa_threaded_mainloop_signal(user->loop, 0);
            },
            &user));
    }
    pa_threaded_mainloop_unlock(d->loop);
    if (name.empty()) return std::nullopt;
    return deviceForUid(name);
}

std::optional<std::string> PulseVolumeControl::deviceUid(DeviceId device) {
    if (device == 0) return std::nullopt;
    const SinkFacts facts = d->sinkByIndex(device - 1);
    if (!facts.found || facts.name.empty()) return std::nullopt;
    return facts.name;
}

// The id follows the sink's index on the server, while the name is what finds the sink again.
std::optional<OutputVolumeControl::DeviceId> PulseVolumeControl::deviceForUid(const std::string& uid) {
    const SinkFacts facts = d->sinkByName(uid);
    if (!facts.found) return std::nullopt;
    return facts.index + 1;
}

// Gives the code of the active port's name, so two readings can be compared for a change of port.
// A sink with no active port gives none.
std::optional<std::uint32_t> PulseVolumeControl::dataSource(DeviceId device) {
    if (device == 0) return std::nullopt;
    const SinkFacts facts = d->sinkByIndex(device - 1);
    if (!facts.found || !facts.activePort) return std::nullopt;
    return portCode(*facts.activePort);
}

// Linear volume, where 1 is the server's normal level. PulseAudio's scale is cubic, so a sink at
// half of the normal raw value reads as 0.125.
std::optional<float> PulseVolumeControl::volume(DeviceId device) {
    if (device == 0) return std::nullopt;
    const SinkFacts facts = d->sinkByIndex(device - 1);
    if (!facts.found || facts.volume.channels == 0) return std::nullopt;
    // The loudest channel, as the desktop's own volume controls show it.
    return static_cast<float>(pa_sw_volume_to_linear(pa_cvolume_max(&facts.volume)));
}

// Reads the channel volumes first, because the server takes a value for each channel. Setting
// 0.125 on a sink at 65536 left and 32768 right gives a level of 32768, and the channels become
// 32768 and 16384. Negative volumes count as 0. If the sink cannot be read, nothing is sent.
void PulseVolumeControl::setVolume(DeviceId device, float volume) {
    if (device == 0) return;
    const SinkFacts facts = d->sinkByIndex(device - 1);
    if (!facts.found || facts.volume.channels == 0) return;
    pa_cvolume target = facts.volume;
    // Scaled as a whole, so the balance between the channels stays; a volume
    // past the server's normal level (1) is the user's to have.
    const pa_volume_t level =
        std::min(pa_sw_volume_from_linear(std::max(0.0, double(volume))), pa_volume_t(PA_VOLUME_MAX));
    pa_cvolume_scale(&target, level);
    pa_threaded_mainloop_lock(d->loop);
    if (d->ready()) {
        // Waits for the acknowledgement, so a volume read afterwards comes after this change. The
        // success flag is not looked at.
        d->wait(pa_context_set_sink_volume_by_index(
            d->context, device - 1, &target,
            [](pa_context*, int, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            d->loop));
    }
    pa_threaded_mainloop_unlock(d->loop);
}

// The watcher is listed before the subscription starts, so the first event finds it. The mutex is
// released before the loop is locked, because the event thread takes the two in the opposite
// order. The two methods below follow the same steps.
void PulseVolumeControl::watchDataSource(DeviceId device, std::function<void()> changed) {
    {
        std::lock_guard lock(d->watchersMutex);
        d->sourceWatchers[device].push_back(std::move(changed));
    }
    pa_threaded_mainloop_lock(d->loop);
    d->subscribe();
    pa_threaded_mainloop_unlock(d->loop);
}

// Reports sinks that are added or removed, without saying which.
void PulseVolumeControl::watchDevices(std::function<void()> changed) {
    {
        std::lock_guard lock(d->watchersMutex);
        d->deviceWatchers.push_back(std::move(changed));
    }
    pa_threaded_mainloop_lock(d->loop);
    d->subscribe();
    pa_threaded_mainloop_unlock(d->loop);
}

// Told of every server event, which need not mean a new default sink; defaultOutputDevice() gives
// the current one.
void PulseVolumeControl::watchDefaultOutput(std::function<void()> changed) {
    {
        std::lock_guard lock(d->watchersMutex);
        d->defaultWatchers.push_back(std::move(changed));
    }
    pa_threaded_mainloop_lock(d->loop);
    d->subscribe();
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace quillotte::platform
