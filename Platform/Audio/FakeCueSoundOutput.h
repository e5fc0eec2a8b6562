/*
 * Stands in for sound playback by keeping names and volumes in memory: load() admits a name,
 * play() records the admitted ones, and plays() returns a copy of that record in call order.
 */
#pragma once

#include "Platform/Audio/CueSoundOutput.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace quillotte::platform {

// Records plays; a file loads when it exists, or when the test says so.
class FakeCueSoundOutput final : public CueSoundOutput {
public:
    [[nodiscard]] bool load(const std::string& name, const std::filesystem::path& file) override {
        std::lock_guard lock(mutex_);
        // The file is not opened, so its contents do not matter. A failed load leaves an earlier
        // successful one under the same name in force.
        if (unreadable_.contains(name) || !std::filesystem::exists(file)) return false;
        loaded_.insert(name);
        return true;
    }
    void play(const std::string& name, float volume) override {
        std::lock_guard lock(mutex_);
        if (loaded_.contains(name)) plays_.emplace_back(name, volume);
    }

    void makeUnreadable(const std::string& name) {
        std::lock_guard lock(mutex_);
        unreadable_.insert(name);
    }
    std::vector<std::pair<std::string, float>> plays() const {
        std::lock_guard lock(mutex_);
        return plays_;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::string> loaded_;
    std::set<std::string> unreadable_;
    std::vector<std::pair<std::string, float>> plays_;
};

} // namespace quillotte::platform
