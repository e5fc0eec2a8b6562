/*
 * Answers questions about the server's sources and streams their changes. Queries take the
 * connection's lock, read the source list or default name afresh and keep nothing. The first
 * changes() call subscribes to server events, which arrive on the event thread and are passed to
 * every registered continuation; when a stream terminates and none is left, the subscription is
 * dropped. Two locks are in play: the connection's for libpulse and the subscription state, and a
 * mutex for the list of continuations.
 */
#include "Platform/Audio/PulseAudioDeviceCatalog.h"

#include "Platform/Log/Logger.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <mutex>

namespace quillotte::platform {

struct PulseAudioDeviceCatalog::Impl : std::enable_shared_from_this<Impl> {
    std::shared_ptr<PulseAudioCaptureConnection> connection;
    Logger log{"AudioDevices"};

    // Guards streams and nextStreamId. It may be taken while the connection lock is held, but
    // never the other way round: the event thread broadcasts with the connection locked, so the
    // reverse order could deadlock.
    mutable std::mutex mutex;
    std::vector<std::pair<std::uint64_t, AsyncStream<AudioHardwareChange>::Continuation>> streams;
    std::uint64_t nextStreamId = 1;
    std::optional<std::string> lastDefault; // event thread only
    bool subscribed = false;                // under the connection lock

    // Copies the continuations under the mutex and yields after releasing it, so whatever a yield
    // sets off can take the mutex itself.
    void broadcast(AudioHardwareChange change) {
        std::vector<AsyncStream<AudioHardwareChange>::Continuation> targets;
        {
            std::lock_guard lock(mutex);
            for (auto& [id, continuation] : streams) targets.push_back(continuation);
        }
        for (auto& c : targets) c.yield(change);
    }

    // Runs on the event thread. Changes to an existing source are ignored; only a new or removed
    // one alters the list.
    static void onEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SOURCE &&
            (kind == PA_SUBSCRIPTION_EVENT_NEW || kind == PA_SUBSCRIPTION_EVENT_REMOVE)) {
            self->broadcast(AudioHardwareChange::deviceListChanged);
        } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
            // The server tells only that something of it changed; ask which.
            pa_operation* op = pa_context_get_server_info(
                self->connection->context(),
                [](pa_context*, const pa_server_info* info, void* data) {
                    // Server events also come for matters other than the default source, so the
                    // name is compared with the last one seen: going from "a" to "a" sends
                    // nothing, from "a" to "b" or to no default sends one change.
                    auto* me = static_cast<Impl*>(data);
                    std::optional<std::string> now;
                    if (info && info->default_source_name) now = std::string(info->default_source_name);
                    if (now != me->lastDefault) {
                        me->lastDefault = now;
                        me->broadcast(AudioHardwareChange::defaultInputDeviceChanged);
                    }
                },
                self);
            if (op) pa_operation_unref(op);
        }
    }

    // Switches the server subscription on or off, with the connection locked. Repeating the
    // current state does nothing, so each changes() call can ask for it. The event callback gets a
    // bare pointer to this object, hence its removal when switching off.
    void subscribeLocked(bool on) {
        if (on == subscribed) return;
        subscribed = on;
        pa_context_set_subscribe_callback(connection->context(), on ? &Impl::onEvent : nullptr, on ? this : nullptr);
        const auto mask = on ? pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER)
                             : PA_SUBSCRIPTION_MASK_NULL;
        pa_operation* op = pa_context_subscribe(connection->context(), mask, nullptr, nullptr);
        if (!op) {
            log.error("could not observe audio property, status %{public}d", pa_context_errno(connection->context()));
            return;
        }
        pa_operation_unref(op);
    }
};

PulseAudioDeviceCatalog::PulseAudioDeviceCatalog(std::shared_ptr<PulseAudioCaptureConnection> connection)
    : d(std::make_shared<Impl>()) {
    d->connection = std::move(connection);
}

PulseAudioDeviceCatalog::~PulseAudioDeviceCatalog() {
    {
        PulseAudioCaptureConnection::Lock lock(*d->connection);
        d->subscribeLocked(false);
    }
    // The continuations are finished outside the mutex, because the termination handler set in
    // changes() takes it.
    std::vector<AsyncStream<AudioHardwareChange>::Continuation> left;
    {
        std::lock_guard lock(d->mutex);
        for (auto& [id, c] : d->streams) left.push_back(c);
        d->streams.clear();
    }
    for (auto& c : left) c.finish();
}

// Lists the microphones, sorted by name. With no default name known the devices are still
// returned, none marked as default; an unreadable list gives an empty result.
std::vector<AudioInputDevice> PulseAudioDeviceCatalog::inputDevices() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    const std::optional<std::string> defaultName = d->connection->defaultSourceNameLocked();
    auto sources = d->connection->sourcesLocked();
    if (!sources) {
        d->log.error("could not read the device list");
        return {};
    }
    std::vector<AudioInputDevice> devices;
    for (const auto& s : *sources) {
        // A monitor is what an output plays, listed as a source: no microphone.
        if (s.isMonitor || s.channels == 0) continue;
        devices.push_back({s.name, s.description, std::int64_t(s.channels), defaultName && *defaultName == s.name});
    }
    sortByName(devices);
    return devices;
}

// Describes the source named by uid, or the default source when uid is absent or no longer listed:
// asked for "usb" after it was unplugged, it returns the default. The result carries the chosen
// source's own name, so a caller can tell that the fallback happened. Monitors are not filtered
// out here.
std::optional<AudioInputSnapshot> PulseAudioDeviceCatalog::current(const std::optional<std::string>& uid) {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    auto sources = d->connection->sourcesLocked();
    // The server describes its default source only through this same list, so
    // without the list there is no default device to fall back to either.
    if (!sources) return std::nullopt;
    const auto named = [&](const std::string& name) -> const PulseAudioCaptureConnection::SourceInfo* {
        for (const auto& s : *sources)
            if (s.name == name) return &s;
        return nullptr;
    };
    const PulseAudioCaptureConnection::SourceInfo* chosen = uid ? named(*uid) : nullptr;
    if (!chosen) {
        const auto defaultName = d->connection->defaultSourceNameLocked();
        if (!defaultName) return std::nullopt;
        chosen = named(*defaultName);
    }
    if (!chosen || chosen->channels == 0) return std::nullopt;
    return AudioInputSnapshot{chosen->name, chosen->sampleRate, std::int64_t(chosen->channels)};
}

// The uid is the source name, so this only confirms that a source of that name is listed and is
// not a monitor, then hands the same string back.
std::optional<std::string> PulseAudioDeviceCatalog::deviceID(const std::string& uid) {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    auto sources = d->connection->sourcesLocked();
    if (!sources) return std::nullopt;
    const bool found =
        std::any_of(sources->begin(), sources->end(), [&](const auto& s) { return s.name == uid && !s.isMonitor; });
    return found ? std::optional<std::string>(uid) : std::nullopt;
}

std::optional<std::string> PulseAudioDeviceCatalog::defaultInputUID() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    return d->connection->defaultSourceNameLocked();
}

AsyncStream<AudioHardwareChange> PulseAudioDeviceCatalog::changes() {
    auto parts = AsyncStream<AudioHardwareChange>::make(StreamBuffering::bufferingNewest(4));
    std::uint64_t id;
    {
        PulseAudioCaptureConnection::Lock lock(*d->connection);
        // Taken before subscribing, so the first server event is compared with the default as it
        // stood at this point. With a subscription already running, the event thread keeps the
        // value current.
        if (!d->subscribed) d->lastDefault = d->connection->defaultSourceNameLocked();
        {
            std::lock_guard guard(d->mutex);
            id = d->nextStreamId++;
            d->streams.emplace_back(id, parts.continuation);
        }
        d->subscribeLocked(true);
    }
    // Held weakly, so a stream that outlives the catalogue does not keep its state alive; the
    // handler then does nothing.
    std::weak_ptr<Impl> weak = d;
    parts.continuation.onTermination([weak, id](StreamTermination) {
        auto self = weak.lock();
        if (!self) return;
        bool empty;
        {
            std::lock_guard guard(self->mutex);
            std::erase_if(self->streams, [id](const auto& entry) { return entry.first == id; });
            empty = self->streams.empty();
        }
        // The mutex is released by now, which keeps to the lock order. After the destructor has
        // run its course over the list, this finds the subscription already off and does nothing.
        if (empty) {
            PulseAudioCaptureConnection::Lock lock(*self->connection);
            self->subscribeLocked(false);
        }
    });
    return std::move(parts.stream);
}

std::size_t PulseAudioDeviceCatalog::activeChangeStreamCount() const {
    std::lock_guard guard(d->mutex);
    return d->streams.size();
}

} // namespace quillotte::platform
