#pragma once

#include "DictationCore/Concurrency/UptimeClock.h"
#include "Platform/Accessibility/TextFieldAccess.h"
#include "Platform/Input/KeyboardAccess.h"

#include <memory>
#include <mutex>
#include <optional>

namespace quillotte {

// The two grants as the application asks them, many times per dictation
// (every inserter and reader checks both): asking the desktop costs a
// round trip each time (a new X connection for the keyboard, a bus call
// for accessibility), so an answer is kept for `lifetime`. A grant given or
// taken away is still seen within that time, which is shorter than the
// once-a-second watch for it. Thread-safe; the rest passes straight through.
class CachedKeyboardAccess final : public platform::KeyboardAccess {
public:
    CachedKeyboardAccess(std::shared_ptr<platform::KeyboardAccess> inner, const UptimeClock& clock, Duration lifetime)
        : inner_(std::move(inner)), clock_(clock), lifetime_(lifetime) {}

    platform::ListenAccess listenAccess() override;
    tl::expected<std::unique_ptr<platform::KeyWatcher>, std::string> makeWatcher() override {
        return inner_->makeWatcher();
    }
    void setTrigger(const TriggerDescriptor& trigger) override { inner_->setTrigger(trigger); }
    void setEditChord(const std::optional<TriggerDescriptor>& chord) override { inner_->setEditChord(chord); }
    tl::expected<std::unique_ptr<platform::KeyWatcher>, std::string> makeEditChordWatcher() override {
        return inner_->makeEditChordWatcher();
    }
    platform::TriggerRoute triggerRoute() override { return inner_->triggerRoute(); }

private:
    std::shared_ptr<platform::KeyboardAccess> inner_;
    const UptimeClock& clock_;
    Duration lifetime_;
    std::mutex mutex_;
    std::optional<platform::ListenAccess> answer_;
    MonotonicTime askedAt_;
};

class CachedTextFieldAccess final : public platform::TextFieldAccess {
public:
    CachedTextFieldAccess(std::shared_ptr<platform::TextFieldAccess> inner, const UptimeClock& clock, Duration lifetime)
        : inner_(std::move(inner)), clock_(clock), lifetime_(lifetime) {}

    bool isTrusted() override;
    std::unique_ptr<platform::FocusedTextField> focusedField() override { return inner_->focusedField(); }
    std::optional<platform::FieldRole> knownFocusedFieldRole() override { return inner_->knownFocusedFieldRole(); }
    bool pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) override {
        return inner_->pressMenuItem(processIdentifier, menu, item);
    }

private:
    std::shared_ptr<platform::TextFieldAccess> inner_;
    const UptimeClock& clock_;
    Duration lifetime_;
    std::mutex mutex_;
    std::optional<bool> answer_;
    MonotonicTime askedAt_;
};

} // namespace quillotte
