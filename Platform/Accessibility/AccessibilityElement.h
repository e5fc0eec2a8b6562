#pragma once

#include "DictationCore/Support/Duration.h"
#include "Platform/Accessibility/AccessibilityObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte::platform {

// A range of text in UTF-16 units, whatever units the toolkit itself uses.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

// A rectangle in screen coordinates with the origin at the top left.
struct ScreenRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The subrole of a password field.
inline constexpr std::string_view secureTextFieldSubrole = "AXSecureTextField";

// One element of another application's accessibility tree: an application
// or a control in it. Every call is a message to that application and may
// block up to the messaging time-out; every failure gives no value. Use from
// one thread at a time.
class AccessibilityElement {
public:
    virtual ~AccessibilityElement() = default;

    // The longest any following message may take.
    virtual void setMessagingTimeout(Duration timeout) = 0;
    // Of an application: the element with the keyboard focus.
    virtual std::unique_ptr<AccessibilityElement> focusedElement() = 0;
    // secureTextFieldSubrole for a password field; another text otherwise.
    virtual std::optional<std::string> subrole() = 0;
    // The selection, or the caret as an empty selection.
    virtual std::optional<TextRange> selectedTextRange() = 0;
    // The text of the range; a character the range cuts in two comes back
    // as U+FFFD.
    virtual std::optional<std::string> stringForRange(TextRange range) = 0;
    // The range of the line that holds the character at `index`.
    virtual std::optional<TextRange> lineRangeForIndex(std::int64_t index) = 0;
    virtual std::optional<ScreenRect> boundsForRange(TextRange range) = 0;
    // The length of the element's text in UTF-16 units; none without text.
    virtual std::optional<std::int64_t> characterCount() { return std::nullopt; }
};

// The desktop's accessibility interface.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether other applications' accessibility trees can be read now (on
    // Linux: the accessibility bus is running and switched on). Never
    // prompts.
    virtual bool isProcessTrusted() = 0;
    // The application element of a process, looked for within `timeout`;
    // none when it exposes none.
    virtual std::unique_ptr<AccessibilityElement> applicationElement(std::int32_t processIdentifier,
                                                                     Duration timeout) = 0;
    // An observer of the process's notifications, which calls `callback` on
    // the backend's thread; none when the interface cannot observe.
    virtual std::unique_ptr<AccessibilityObserver> makeObserver(std::int32_t processIdentifier,
                                                                std::function<void(AccessibilityNotification)> callback) {
        (void)processIdentifier;
        (void)callback;
        return nullptr;
    }
};

} // namespace quillotte::platform
