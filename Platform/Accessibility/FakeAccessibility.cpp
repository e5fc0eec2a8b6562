#include "Platform/Accessibility/FakeAccessibility.h"

#include "DictationCore/Text/Utf16.h"

namespace quillotte::platform {

class FakeAccessibility::Element final : public AccessibilityElement {
public:
    Element(std::shared_ptr<State> state, std::int32_t pid, bool isApplication)
        : state_(std::move(state)), pid_(pid), isApplication_(isApplication) {}

    void setMessagingTimeout(Duration) override {}
    std::unique_ptr<AccessibilityElement> focusedElement() override {
        auto f = message("focusedElement");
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
            std::lock_guard lock(state_->mutex);
            state_->rangesAsked.push_back(range);
        }
        if (!f) return std::nullopt;
        if (f->answerOverride) return *f->answerOverride;
        if (range.location < 0 || range.length < 0 ||
            static_cast<std::size_t>(range.location + range.length) > f->text.size())
            return std::nullopt;
        return fromUtf16(std::u16string_view(f->text).substr(static_cast<std::size_t>(range.location),
                                                              static_cast<std::size_t>(range.length)));
    }
    std::optional<TextRange> lineRangeForIndex(std::int64_t) override {
        auto f = message("lineRangeForIndex");
        return f ? f->line : std::nullopt;
    }
    std::optional<ScreenRect> boundsForRange(TextRange range) override {
        auto f = message("boundsForRange");
        {
            std::lock_guard lock(state_->mutex);
            state_->rangesAsked.push_back(range);
        }
        if (!f) return std::nullopt;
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
        std::lock_guard lock(state_->mutex);
        auto it = state_->applications.find(pid_);
        if (it == state_->applications.end()) return std::nullopt;
        return it->second;
    }

    std::shared_ptr<State> state_;
    std::int32_t pid_;
    bool isApplication_;
};

bool FakeAccessibility::isProcessTrusted() {
    std::lock_guard lock(state_->mutex);
    return state_->trusted;
}

std::unique_ptr<AccessibilityElement> FakeAccessibility::applicationElement(std::int32_t processIdentifier, Duration) {
    std::lock_guard lock(state_->mutex);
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

std::vector<TextRange> FakeAccessibility::rangesAsked() const {
    std::lock_guard lock(state_->mutex);
    return state_->rangesAsked;
}

} // namespace quillotte::platform
