#pragma once

#include "DictationCore/Concurrency/Subscription.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillotte {

namespace detail {

// One trackObservation call: onChange fires at most once.
struct TrackingState {
    explicit TrackingState(std::function<void()> fn) : onChange(std::move(fn)) {}
    std::atomic<bool> fired{false};
    std::function<void()> onChange;

    void fire() {
        if (!fired.exchange(true)) onChange();
    }
};

} // namespace detail

// The observers of one observable value: subscribers (told after every
// change) and the trackObservation calls that read it (told once, before the
// first change). Observers are called on the thread that changes the value,
// outside the registrar's lock.
class ObservationRegistrar : public std::enable_shared_from_this<ObservationRegistrar> {
public:
    // Records the read with the trackObservation running on this thread, if any.
    void access();
    // Whether a trackObservation is running on this thread (so a read would
    // be recorded): lets holders of many values make registrars only when
    // someone watches.
    static bool isTracking();
    void willChange();
    void didChange();
    Subscription subscribe(std::function<void()> didChange);

private:
    struct Observer {
        explicit Observer(std::uint64_t i, std::function<void()> fn) : id(i), didChange(std::move(fn)) {}
        std::uint64_t id;
        std::function<void()> didChange;
        // Cleared on unsubscribe, so a notification already under way skips it.
        std::atomic<bool> active{true};
    };

    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::vector<std::shared_ptr<Observer>> observers_;
    std::vector<std::shared_ptr<detail::TrackingState>> trackers_;
};

namespace detail {
// The tracking in progress on this thread (set by trackObservation).
class TrackingScope {
public:
    explicit TrackingScope(std::shared_ptr<TrackingState> state);
    ~TrackingScope();
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;

private:
    std::shared_ptr<TrackingState>* previous_;
    std::shared_ptr<TrackingState> state_;
};
} // namespace detail

} // namespace quillotte
