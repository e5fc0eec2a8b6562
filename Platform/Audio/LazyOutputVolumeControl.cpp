/*
 * Forwards each call to a connection that connectedLocked() makes on demand. Every public call
 * takes mutex_ first and holds it through both the connecting and the forwarded call, so a slow
 * connection attempt keeps other callers waiting. A getter's empty result therefore means either
 * that there is no connection or that the connection found nothing.
 */
#include "Platform/Audio/LazyOutputVolumeControl.h"

namespace quillotte::platform {

OutputVolumeControl* LazyOutputVolumeControl::connectedLocked() {
    if (connection_) return connection_.get();
    connection_ = connect_();
    if (!connection_) return nullptr;
    // Reached once, right after connecting. The lists are emptied afterwards because the
    // moved-from functions no longer hold usable callbacks. A failed attempt returns before this,
    // leaving the watchers queued.
    for (auto& watcher : deviceWatchers_) connection_->watchDevices(std::move(watcher));
    for (auto& watcher : defaultWatchers_) connection_->watchDefaultOutput(std::move(watcher));
    deviceWatchers_.clear();
    defaultWatchers_.clear();
    return connection_.get();
}

std::optional<OutputVolumeControl::DeviceId> LazyOutputVolumeControl::defaultOutputDevice() {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) return connection->defaultOutputDevice();
    return std::nullopt;
}

std::optional<std::string> LazyOutputVolumeControl::deviceUid(DeviceId device) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) return connection->deviceUid(device);
    return std::nullopt;
}

std::optional<OutputVolumeControl::DeviceId> LazyOutputVolumeControl::deviceForUid(const std::string& uid) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) return connection->deviceForUid(uid);
    return std::nullopt;
}

std::optional<std::uint32_t> LazyOutputVolumeControl::dataSource(DeviceId device) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) return connection->dataSource(device);
    return std::nullopt;
}

std::optional<float> LazyOutputVolumeControl::volume(DeviceId device) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) return connection->volume(device);
    return std::nullopt;
}

// Without a connection the request is dropped, not queued: a volume set now is not applied when a
// later call connects.
void LazyOutputVolumeControl::setVolume(DeviceId device, float volume) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) connection->setVolume(device, volume);
}

void LazyOutputVolumeControl::watchDataSource(DeviceId device, std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked()) connection->watchDataSource(device, std::move(changed));
}

// If this call is the one that connects, watchers queued earlier are registered first and this one
// after them, directly; it is queued only when connecting failed.
void LazyOutputVolumeControl::watchDevices(std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked())
        connection->watchDevices(std::move(changed));
    else
        deviceWatchers_.push_back(std::move(changed));
}

void LazyOutputVolumeControl::watchDefaultOutput(std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    if (auto* connection = connectedLocked())
        connection->watchDefaultOutput(std::move(changed));
    else
        defaultWatchers_.push_back(std::move(changed));
}

} // namespace quillotte::platform
