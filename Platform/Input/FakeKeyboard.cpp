#include "Platform/Input/FakeKeyboard.h"

namespace quillotte::platform {

class FakeKeyboard::Watcher final : public KeyWatcher {
public:
    Watcher(std::shared_ptr<State> state, std::size_t generation) : state_(std::move(state)), generation_(generation) {}
    ~Watcher() override {
        std::lock_guard lock(state_->mutex);
        --state_->liveWatchers;
        state_->changed.notify_all();
    }

    void runSlice(Duration, const Handler& handle) override {
        std::unique_lock lock(state_->mutex);
        ++state_->slicesRun;
        state_->changed.notify_all();
        state_->changed.wait(
            lock, [&] { return woken_ || (isNewest() && (state_->sliceEnds > 0 || !state_->queue.empty())); });
        woken_ = false;
        // A slice end is meant for the newest watcher: a stopped one that is
        // slow to leave must not take it (it leaves on its wake).
        if (state_->sliceEnds > 0 && isNewest() && state_->queue.empty()) --state_->sliceEnds;
        if (!isNewest()) return;
        std::deque<KeyEvent> batch;
        batch.swap(state_->queue);
        lock.unlock();
        for (const KeyEvent& e : batch) {
            const bool pass = handle(e);
            std::lock_guard relock(state_->mutex);
            (pass ? state_->passedOn : state_->heldBack).push_back(e);
        }
    }
    bool isEnabled() override {
        std::lock_guard lock(state_->mutex);
        return !isNewest() || state_->newestEnabled;
    }
    bool enable() override {
        std::lock_guard lock(state_->mutex);
        ++state_->enableCalls;
        if (isNewest() && state_->enableSucceeds) state_->newestEnabled = true;
        return !isNewest() || state_->newestEnabled;
    }
    void wake() override {
        std::lock_guard lock(state_->mutex);
        ++state_->wakeCalls;
        woken_ = true;
        state_->changed.notify_all();
    }
    bool canSwallow() const override {
        std::lock_guard lock(state_->mutex);
        return state_->canSwallow;
    }
    void maskLoneModifier() override {
        std::lock_guard lock(state_->mutex);
        ++state_->masksPosted;
    }

private:
    bool isNewest() const { return generation_ == state_->generation; }

    std::shared_ptr<State> state_;
    std::size_t generation_;
    bool woken_ = false; // under the state's mutex
};

ListenAccess FakeKeyboard::listenAccess() {
    std::lock_guard lock(state_->mutex);
    return state_->access;
}

void FakeKeyboard::setTrigger(const TriggerDescriptor& trigger) {
    std::lock_guard lock(state_->mutex);
    state_->trigger = trigger.name;
}

std::vector<std::string> FakeKeyboard::triggersAtWatches() const {
    std::lock_guard lock(state_->mutex);
    return state_->triggersAtWatches;
}

void FakeKeyboard::setEditChord(const std::optional<TriggerDescriptor>& chord) {
    std::lock_guard lock(state_->mutex);
    state_->editChord = chord ? std::optional<std::string>(chord->name) : std::nullopt;
}

std::vector<std::string> FakeKeyboard::editChordsAtWatches() const {
    std::lock_guard lock(state_->mutex);
    return state_->editChordsAtWatches;
}

std::optional<std::string> FakeKeyboard::editChord() const {
    std::lock_guard lock(state_->mutex);
    return state_->editChord;
}

std::unique_ptr<KeyWatcher> FakeKeyboard::newWatcher() {
    ++state_->watchersMade;
    ++state_->liveWatchers;
    ++state_->generation;
    state_->newestEnabled = true;
    return std::unique_ptr<KeyWatcher>(new Watcher(state_, state_->generation));
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> FakeKeyboard::makeWatcher() {
    std::lock_guard lock(state_->mutex);
    if (state_->creationFails) return tl::unexpected(std::string("the fake refuses"));
    state_->triggersAtWatches.push_back(state_->trigger);
    return newWatcher();
}

tl::expected<std::unique_ptr<KeyWatcher>, std::string> FakeKeyboard::makeEditChordWatcher() {
    std::lock_guard lock(state_->mutex);
    if (state_->creationFails) return tl::unexpected(std::string("the fake refuses"));
    state_->editChordsAtWatches.push_back(state_->editChord.value_or(""));
    return newWatcher();
}

void FakeKeyboard::setListenAccess(ListenAccess access) {
    std::lock_guard lock(state_->mutex);
    state_->access = std::move(access);
}

void FakeKeyboard::setWatcherCreationFails(bool fails) {
    std::lock_guard lock(state_->mutex);
    state_->creationFails = fails;
}

void FakeKeyboard::setCanSwallow(bool canSwallow) {
    std::lock_guard lock(state_->mutex);
    state_->canSwallow = canSwallow;
}

void FakeKeyboard::post(KeyEvent event) {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(event);
    state_->changed.notify_all();
}

void FakeKeyboard::endSlice() {
    std::lock_guard lock(state_->mutex);
    ++state_->sliceEnds;
    state_->changed.notify_all();
}

void FakeKeyboard::setWatcherEnabled(bool enabled) {
    std::lock_guard lock(state_->mutex);
    state_->newestEnabled = enabled;
}

void FakeKeyboard::setEnableSucceeds(bool succeeds) {
    std::lock_guard lock(state_->mutex);
    state_->enableSucceeds = succeeds;
}

std::size_t FakeKeyboard::watchersMade() const {
    std::lock_guard lock(state_->mutex);
    return state_->watchersMade;
}
std::size_t FakeKeyboard::liveWatchers() const {
    std::lock_guard lock(state_->mutex);
    return state_->liveWatchers;
}
std::size_t FakeKeyboard::enableCalls() const {
    std::lock_guard lock(state_->mutex);
    return state_->enableCalls;
}
std::size_t FakeKeyboard::slicesRun() const {
    std::lock_guard lock(state_->mutex);
    return state_->slicesRun;
}
std::size_t FakeKeyboard::masksPosted() const {
    std::lock_guard lock(state_->mutex);
    return state_->masksPosted;
}
std::size_t FakeKeyboard::wakeCalls() const {
    std::lock_guard lock(state_->mutex);
    return state_->wakeCalls;
}
std::vector<KeyEvent> FakeKeyboard::heldBack() const {
    std::lock_guard lock(state_->mutex);
    return state_->heldBack;
}
std::vector<KeyEvent> FakeKeyboard::passedOn() const {
    std::lock_guard lock(state_->mutex);
    return state_->passedOn;
}

} // namespace quillotte::platform
