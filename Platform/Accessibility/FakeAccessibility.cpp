/*
 * Answers accessibility questions from a table of applications held in one mutex-guarded state,
 * which elements and observers share and keep alive. A question goes through message(), which logs
 * its name, runs the hook and then looks the field up by process. Edits and focus moves go the
 * other way, through tell(), which calls the observers registered for that process and
 * notification. Hooks and callbacks run with the mutex released, because they may call back into
 * this code and the mutex is not recursive.
 */
#include "Platform/Accessibility/FakeAccessibility.h"

#include "DictationCore/Text/Utf16.h"

#include <algorithm>

namespace quillotte::platform {

// Holds only a process number, not a field, so an element handed out earlier answers from whatever
// setApplication or editField stored last.
class FakeAccessibility::Element final : public AccessibilityElement {
public:
    Element(std::shared_ptr<State> state, std::int32_t pid, bool isApplication)
        : state_(std::move(state)), pid_(pid), isApplication_(isApplication) {}

    void setMessagingTimeout(Duration) override {}
    std::unique_ptr<AccessibilityElement> focusedElement() override {
        auto f = message("focusedElement");
        // Only an application element has a focus to give; a field element answers null, though
        // the question is still logged.
        if (!isApplication_ || !f) return nullptr;
        return std::make_unique<Element>(state_, pid_, false);
    }
    std::optional<std::string> subrole() override {
        auto f = message("subrole");
        return f ? f->subrole : std::nullopt;
    }
    std::optional<TextRange> selectedTextRange() override {
        auto f = message("selectedTextRange");
        return f ? f->selection : std::nullopt;
    }
    std::optional<std::string> stringForRange(TextRange range) override {
        auto f = message("stringForRange");
        {
            // Recorded before any check, so rangesAsked also lists ranges that get no answer.
            // message() has already released the mutex, hence the second lock.
            std::lock_guard lock(state_->mutex);
            state_->rangesAsked.push_back(range);
        }
        if (!f) return std::nullopt;
        // Two levels of optional: the outer one says whether to override, the inner one may itself
        // be none, which forces a missing answer. It wins even over a range outside the text.
        if (f->answerOverride) return *f->answerOverride;
        // With 5 units of text, {3, 2} ends at 5 and is answered, {4, 2} ends at 6 and is not; {5,
        // 0} gives an empty string.
        if (range.location < 0 || range.length < 0 ||
            static_cast<std::size_t>(range.location + range.length) > f->text.size())
            return std::nullopt;
        return fromUtf16(std::u16string_view(f->text).substr(static_cast<std::size_t>(range.location),
                                                              static_cast<std::size_t>(range.length)));
    }
    std::optional<std::int64_t> characterCount() override {
        auto f = message("characterCount");
        if (!f) return std::nullopt;
        return static_cast<std::int64_t>(f->text.size());
    }
    // The field knows one line: an index outside it has no line.
    std::optional<TextRange> lineRangeForIndex(std::int64_t index) override {
        auto f = message("lineRangeForIndex");
        // The end is exclusive: a line {10, 5} answers for indexes 10 to 14 and not for 15.
        if (!f || !f->line || index < f->line->location || index >= f->line->location + f->line->length)
            return std::nullopt;
        return f->line;
    }
    std::optional<ScreenRect> boundsForRange(TextRange range) override {
        auto f = message("boundsForRange");
        {
            std::lock_guard lock(state_->mutex);
            state_->rangesAsked.push_back(range);
        }
        if (!f) return std::nullopt;
        // A range must lie wholly inside the line to get its bounds: with a line {10, 5}, {12, 3}
        // does, while {12, 4} runs past 15 and gets the whole bounds.
        if (f->line && range.location >= f->line->location &&
            range.location + range.length <= f->line->location + f->line->length)
            return f->lineBounds;
        return f->wholeBounds;
    }

private:
    // Runs the test's hook, then gives the field as it is now.
    std::optional<Field> message(std::string_view name) {
        std::function<void(std::string_view)> hook;
        {
            std::lock_guard lock(state_->mutex);
            state_->messages.emplace_back(name);
            hook = state_->onMessage;
        }
        if (hook) hook(name);
        // The lookup comes after the hook, so a change the hook makes already shows in this
        // answer.
        std::lock_guard lock(state_->mutex);
        auto it = state_->applications.find(pid_);
        if (it == state_->applications.end()) return std::nullopt;
        return it->second;
    }

    std::shared_ptr<State> state_;
    std::int32_t pid_;
    bool isApplication_;
};

class FakeAccessibility::Observer final : public AccessibilityObserver {
public:
    Observer(std::shared_ptr<State> state, int key) : state_(std::move(state)), key_(key) {}
    // Removing the watch ends later notifications, but a tell() that has already copied the
    // callback still calls it.
    ~Observer() override {
        std::lock_guard lock(state_->mutex);
        state_->watches.erase(key_);
    }
    bool addNotification(AccessibilityElement&, AccessibilityNotification notification, int* failure) override {
        std::lock_guard lock(state_->mutex);
        // A refused notification is never added to the watch, so tell() passes this observer over
        // for it.
        if (auto refused = state_->refusals.find(notification); refused != state_->refusals.end()) {
            if (failure) *failure = refused->second;
            return false;
        }
        // The entry exists for as long as the observer does: makeObserver inserts it first and
        // only the destructor erases it. at() would throw otherwise.
        state_->watches.at(key_).notifications.push_back(notification);
        return true;
    }

private:
    std::shared_ptr<State> state_;
    int key_;
};

std::unique_ptr<AccessibilityObserver> FakeAccessibility::makeObserver(
    std::int32_t processIdentifier, std::function<void(AccessibilityNotification)> callback) {
    std::lock_guard lock(state_->mutex);
    // Keys are not reused, so a destroyed observer can't erase a newer one's watch.
    const int key = state_->nextWatch++;
    state_->watches.emplace(key, Watch{processIdentifier, {}, std::move(callback)});
    return std::make_unique<Observer>(state_, key);
}

// Callbacks are copied under the lock and called after it, in the order the observers were made,
// so a callback may question elements or destroy observers. A notification registered twice still
// gives one call.
void FakeAccessibility::tell(std::int32_t pid, AccessibilityNotification notification) {
    std::vector<std::function<void(AccessibilityNotification)>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [key, watch] : state_->watches) {
            if (watch.pid != pid) continue;
            if (std::find(watch.notifications.begin(), watch.notifications.end(), notification) ==
                watch.notifications.end())
                continue;
            callbacks.push_back(watch.callback);
        }
    }
    for (auto& callback : callbacks) callback(notification);
}

void FakeAccessibility::editField(std::int32_t pid, std::u16string text, TextRange selection) {
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->applications.find(pid);
        if (it == state_->applications.end() || !it->second) return;
        it->second->text = std::move(text);
        it->second->selection = selection;
    }
    // Text and selection are both stored by now, so a listener to the first notification already
    // reads the new selection.
    tell(pid, AccessibilityNotification::valueChanged);
    tell(pid, AccessibilityNotification::selectedTextChanged);
}

void FakeAccessibility::moveFocus(std::int32_t pid) { tell(pid, AccessibilityNotification::focusedElementChanged); }

// Affects registrations made from now on; those already accepted keep being told.
void FakeAccessibility::refuseNotification(AccessibilityNotification notification, int result) {
    std::lock_guard lock(state_->mutex);
    state_->refusals[notification] = result;
}

std::size_t FakeAccessibility::observerCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->watches.size();
}

bool FakeAccessibility::isProcessTrusted() {
    std::lock_guard lock(state_->mutex);
    return state_->trusted;
}

std::unique_ptr<AccessibilityElement> FakeAccessibility::applicationElement(std::int32_t processIdentifier, Duration) {
    std::lock_guard lock(state_->mutex);
    // An application set without a field still gets an element; it is that element's
    // focusedElement() that answers null.
    if (!state_->applications.contains(processIdentifier)) return nullptr;
    return std::make_unique<Element>(state_, processIdentifier, true);
}

void FakeAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(state_->mutex);
    state_->trusted = trusted;
}

void FakeAccessibility::setApplication(std::int32_t pid, std::optional<Field> field) {
    std::lock_guard lock(state_->mutex);
    state_->applications[pid] = std::move(field);
}

void FakeAccessibility::setOnMessage(std::function<void(std::string_view)> onMessage) {
    std::lock_guard lock(state_->mutex);
    state_->onMessage = std::move(onMessage);
}

std::vector<std::string> FakeAccessibility::messages() const {
    std::lock_guard lock(state_->mutex);
    return state_->messages;
}

// Ranges from stringForRange and boundsForRange share this one list, in the order asked.
std::vector<TextRange> FakeAccessibility::rangesAsked() const {
    std::lock_guard lock(state_->mutex);
    return state_->rangesAsked;
}

} // namespace quillotte::platform
