/*
 * Answers questions about input devices from a list and a default uid held in memory under one
 * mutex. setDevices() replaces both together but notifies nobody; change() then reaches the
 * streams handed out by changes(). A test calls the two in that order so that listeners read the
 * new state.
 */
#include "Platform/Audio/FakeAudioDeviceCatalog.h"

namespace quillotte::platform {

std::vector<AudioInputDevice> FakeAudioDeviceCatalog::inputDevices() {
    std::lock_guard lock(mutex_);
    std::vector<AudioInputDevice> out;
    for (auto d : devices_) {
        // The flag is worked out from default_ on the loop's own copy, so an isDefault stored by
        // the test has no effect.
        d.device.isDefault = default_ && *default_ == d.device.uid;
        out.push_back(d.device);
    }
    return out;
}

std::optional<AudioInputSnapshot> FakeAudioDeviceCatalog::current(const std::optional<std::string>& uid) {
    std::lock_guard lock(mutex_);
    auto find = [&](const std::string& id) -> const Device* {
        for (const auto& d : devices_)
            if (d.device.uid == id) return &d;
        return nullptr;
    };
    // An unknown uid falls back to the default, but a device that is found with 0 channels gives
    // none, not the default.
    const Device* chosen = uid ? find(*uid) : nullptr;
    if (!chosen && default_) chosen = find(*default_);
    if (!chosen || chosen->device.inputChannelCount == 0) return std::nullopt;
    return AudioInputSnapshot{chosen->device.uid, chosen->sampleRate, chosen->device.inputChannelCount};
}

std::optional<std::string> FakeAudioDeviceCatalog::deviceID(const std::string& uid) {
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_)
        if (d.device.uid == uid) return uid;
    return std::nullopt;
}

std::optional<std::string> FakeAudioDeviceCatalog::defaultInputUID() {
    std::lock_guard lock(mutex_);
    return default_;
}

AsyncStream<AudioHardwareChange> FakeAudioDeviceCatalog::changes() {
    auto parts = AsyncStream<AudioHardwareChange>::make(StreamBuffering::bufferingNewest(4));
    std::lock_guard lock(mutex_);
    streams_.push_back(parts.continuation);
    // A member of a local object is not moved implicitly on return, hence the std::move.
    return std::move(parts.stream);
}

void FakeAudioDeviceCatalog::setDevices(std::vector<Device> devices, std::optional<std::string> defaultUID) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
    default_ = std::move(defaultUID);
}

void FakeAudioDeviceCatalog::change(AudioHardwareChange change) {
    std::vector<AsyncStream<AudioHardwareChange>::Continuation> targets;
    {
        std::lock_guard lock(mutex_);
        targets = streams_;
    }
    // The mutex is free by now, so code that a yield sets off can call the catalogue without a
    // deadlock.
    for (auto& c : targets) c.yield(change);
}

} // namespace quillotte::platform
