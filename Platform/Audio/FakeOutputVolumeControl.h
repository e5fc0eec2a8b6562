/*
 * Keeps output devices, a default id and lists of watchers in memory under one mutex. Changing a
 * device notifies nobody: a test makes the change first and then calls the matching fire function,
 * so that watchers read the new state through the ordinary queries. Firing walks a copy of the
 * list with the mutex free, so a watcher may query, set a volume or register another watcher.
 */
#pragma once

#include "Platform/Audio/OutputVolumeControl.h"

#include <map>
#include <mutex>
#include <vector>

namespace quillotte::platform {

// Output volumes of tests: devices the test adds, unplugs and changes.
// Watchers run when the test calls the matching fire function, on its thread.
class FakeOutputVolumeControl final : public OutputVolumeControl {
public:
    // An empty field makes its getter return none, the same answer as for an unknown id.
    struct Device {
        std::optional<std::string> uid;
        std::optional<std::uint32_t> dataSource;
        std::optional<float> volume;
        // When set, writes do not change the volume.
        bool refusesWrites = false;
    };

    std::optional<DeviceId> defaultOutputDevice() override {
        std::lock_guard l(m_);
        // Returned as it was set, even when no device with that id is in the table.
        return defaultDevice_;
    }
    std::optional<std::string> deviceUid(DeviceId device) override {
        std::lock_guard l(m_);
        auto it = devices_.find(device);
        // Looking up with find() keeps a query from adding an empty device, as operator[] would.
        return it == devices_.end() ? std::nullopt : it->second.uid;
    }
    std::optional<DeviceId> deviceForUid(const std::string& uid) override {
        std::lock_guard l(m_);
        for (const auto& [id, d] : devices_) {
            // A device without a uid does not match, since an empty optional differs from any
            // string. If two devices share a uid, the first in the map's order wins.
            if (d.uid == uid) return id;
        }
        return std::nullopt;
    }
    std::optional<std::uint32_t> dataSource(DeviceId device) override {
        std::lock_guard l(m_);
        auto it = devices_.find(device);
        return it == devices_.end() ? std::nullopt : it->second.dataSource;
    }
    std::optional<float> volume(DeviceId device) override {
        std::lock_guard l(m_);
        auto it = devices_.find(device);
        return it == devices_.end() ? std::nullopt : it->second.volume;
    }
    void setVolume(DeviceId device, float volume) override {
        std::lock_guard l(m_);
        // Recorded before the checks, so writes() also lists requests for unknown or refusing
        // devices. A device without a volume stays without one.
        writes_.emplace_back(device, volume);
        auto it = devices_.find(device);
        if (it != devices_.end() && it->second.volume && !it->second.refusesWrites) it->second.volume = volume;
    }
    void watchDataSource(DeviceId device, std::function<void()> changed) override {
        std::lock_guard l(m_);
        sourceWatchers_[device].push_back(std::move(changed));
    }
    void watchDevices(std::function<void()> changed) override {
        std::lock_guard l(m_);
        deviceWatchers_.push_back(std::move(changed));
    }
    void watchDefaultOutput(std::function<void()> changed) override {
        std::lock_guard l(m_);
        defaultWatchers_.push_back(std::move(changed));
    }

    void setDevice(DeviceId id, Device device) {
        std::lock_guard l(m_);
        // Replaces the whole entry: fields left unset in the new one do not keep their old values.
        devices_[id] = std::move(device);
    }
    void removeDevice(DeviceId id) {
        std::lock_guard l(m_);
        // Watchers of the device and a default that names it stay as they are.
        devices_.erase(id);
    }
    void setDefaultDevice(std::optional<DeviceId> id) {
        std::lock_guard l(m_);
        defaultDevice_ = id;
    }
    void setVolumeBehindOurBack(DeviceId id, float volume) {
        std::lock_guard l(m_);
        // Skips both writes_ and refusesWrites. A new id creates a device that has no uid.
        devices_[id].volume = volume;
    }
    void setDataSource(DeviceId id, std::optional<std::uint32_t> source) {
        std::lock_guard l(m_);
        devices_[id].dataSource = source;
    }
    void fireDataSourceChanged(DeviceId id) { fire(sourceWatchersOf(id)); }
    void fireDevicesChanged() { fire(copy(deviceWatchers_)); }
    void fireDefaultOutputChanged() { fire(copy(defaultWatchers_)); }
    std::vector<std::pair<DeviceId, float>> writes() const {
        std::lock_guard l(m_);
        return writes_;
    }
    std::size_t sourceWatcherCount(DeviceId id) const {
        std::lock_guard l(m_);
        auto it = sourceWatchers_.find(id);
        return it == sourceWatchers_.end() ? 0 : it->second.size();
    }
    std::size_t deviceWatcherCount() const {
        std::lock_guard l(m_);
        // Covers both lists: one watchDevices() and two watchDefaultOutput() calls give 3.
        return deviceWatchers_.size() + defaultWatchers_.size();
    }

private:
    // Takes the list by reference so that it is read under the lock; the returned copy is complete
    // before the lock is released.
    std::vector<std::function<void()>> copy(const std::vector<std::function<void()>>& v) {
        std::lock_guard l(m_);
        return v;
    }
    std::vector<std::function<void()>> sourceWatchersOf(DeviceId id) {
        std::lock_guard l(m_);
        // An id without watchers gets an empty list here, and sourceWatcherCount() still gives 0
        // for it.
        return sourceWatchers_[id];
    }
    static void fire(const std::vector<std::function<void()>>& watchers) {
        for (const auto& w : watchers) w();
    }

    mutable std::mutex m_;
    std::map<DeviceId, Device> devices_;
    std::optional<DeviceId> defaultDevice_;
    std::map<DeviceId, std::vector<std::function<void()>>> sourceWatchers_;
    std::vector<std::function<void()>> deviceWatchers_, defaultWatchers_;
    std::vector<std::pair<DeviceId, float>> writes_;
};

} // namespace quillotte::platform
