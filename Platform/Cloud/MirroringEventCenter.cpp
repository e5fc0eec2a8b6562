/*
 * Keeps a locked list of observers and hands each posted notification to a copy of that list.
 */
#include "Platform/Cloud/MirroringEventCenter.h"

#include <algorithm>

namespace quillotte::platform {

MirroringEventCenter& MirroringEventCenter::standard() {
    static MirroringEventCenter center;
    return center;
}

MirroringEventCenter::Token MirroringEventCenter::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    const Token token = next_++;
    observers_.push_back({token, std::make_shared<const Observer>(std::move(observer))});
    return token;
}

void MirroringEventCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [token](const Entry& e) { return e.token == token; });
}

void MirroringEventCenter::post(const MirroringNotification& notification) {
    // Copied under the lock and called after its release, so an observer can add or remove
    // observers, or post, without deadlock. One removed meanwhile may still get this notification;
    // the shared pointer keeps it alive.
    std::vector<std::shared_ptr<const Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : observers_) observers.push_back(e.observer);
    }
    for (const auto& observer : observers) (*observer)(notification);
}

std::size_t MirroringEventCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

} // namespace quillotte::platform
