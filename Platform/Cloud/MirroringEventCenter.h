#pragma once

#include "Platform/Cloud/CloudMirroringEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillotte::platform {

// Where cloud mirrors post their events, and where the sync activity monitor
// listens. Observers are called on the posting thread, outside the center's
// lock, in the order they were added. Safe from any thread.
class MirroringEventCenter {
public:
    using Observer = std::function<void(const MirroringNotification&)>;
    using Token = std::uint64_t;

    // The process's center.
    static MirroringEventCenter& standard();

    Token addObserver(Observer observer);
    void removeObserver(Token token);
    void post(const MirroringNotification& notification);
    std::size_t observerCount() const;

private:
    struct Entry {
        Token token;
        std::shared_ptr<const Observer> observer;
    };
    mutable std::mutex mutex_;
    Token next_ = 1;
    std::vector<Entry> observers_;
};

} // namespace quillotte::platform
