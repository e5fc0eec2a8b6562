/*
 * Links reads of a value to those told of its change. A TrackingScope publishes its state through
 * a thread-local pointer, access() lists that state in the registrar, and willChange() fires it
 * and forgets it, while subscribers stay listed for didChange(). Lists are taken or copied under
 * the mutex and called after it is released, so a callback may use the registrar again.
 */
#include "DictationCore/Concurrency/ObservationRegistrar.h"

#include <algorithm>

namespace quillotte {

namespace {
thread_local std::shared_ptr<detail::TrackingState>* tlsTracking = nullptr;
}

void ObservationRegistrar::access() {
    if (!tlsTracking) return;
    const std::shared_ptr<detail::TrackingState>& tracking = *tlsTracking;
    std::lock_guard lock(mutex_);
    // Trackings that fired through another value are dropped here.
    std::erase_if(trackers_, [](const auto& t) { return t->fired.load(); });
    // A value read twice in one tracking is listed once.
    if (std::find(trackers_.begin(), trackers_.end(), tracking) == trackers_.end()) trackers_.push_back(tracking);
}

bool ObservationRegistrar::isTracking() { return tlsTracking != nullptr; }

void ObservationRegistrar::willChange() {
    std::vector<std::shared_ptr<detail::TrackingState>> trackers;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the list, so a tracking must read again to hear of later changes.
        trackers.swap(trackers_);
    }
    for (const auto& t : trackers) t->fire();
}

void ObservationRegistrar::didChange() {
    std::vector<std::shared_ptr<Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        // The copy keeps each observer alive if a callback unsubscribes it during the loop.
        observers = observers_;
    }
    for (const auto& o : observers) {
        if (o->active.load()) o->didChange();
    }
}

Subscription ObservationRegistrar::subscribe(std::function<void()> didChange) {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        observers_.push_back(std::make_shared<Observer>(id, std::move(didChange)));
    }
    // Weak, so a Subscription may outlive the registrar; cancelling then does nothing.
    std::weak_ptr<ObservationRegistrar> weak = weak_from_this();
    return Subscription([weak, id] {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            std::erase_if(self->observers_, [id](const std::shared_ptr<Observer>& o) {
                if (o->id != id) return false;
                o->active.store(false);
                return true;
            });
        }
    });
}

namespace detail {

// Scopes nest: reads go to the innermost tracking only, until the destructor restores the outer
// one.
TrackingScope::TrackingScope(std::shared_ptr<TrackingState> state)
    : previous_(tlsTracking), state_(std::move(state)) {
    tlsTracking = &state_;
}

TrackingScope::~TrackingScope() { tlsTracking = previous_; }

} // namespace detail
} // namespace quillotte
