#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte::platform {

class AccessibilityElement;

// What an observer can be told of a watched application.
enum class AccessibilityNotification {
    valueChanged,          // the element's text changed
    selectedTextChanged,   // the element's caret or selection moved
    focusedElementChanged, // another element of the application took the focus
};

// The notification's name as the accessibility interface spells it.
constexpr std::string_view notificationName(AccessibilityNotification n) {
    switch (n) {
    case AccessibilityNotification::valueChanged: return "AXValueChanged";
    case AccessibilityNotification::selectedTextChanged: return "AXSelectedTextChanged";
    case AccessibilityNotification::focusedElementChanged: return "AXFocusedUIElementChanged";
    }
    return "";
}

// One observer of one process: it tells its callback of the notifications
// registered on that process's elements, on the backend's own thread, until
// it is destroyed. Destroying it removes every registration; no callback
// runs after the destructor has returned. Use from one thread at a time.
class AccessibilityObserver {
public:
    using Callback = std::function<void(AccessibilityNotification)>;

    virtual ~AccessibilityObserver() = default;

    // Registers one notification on an element of the observed process;
    // false when the interface refuses, with its result as a number for the
    // log in `failure`.
    [[nodiscard]] virtual bool addNotification(AccessibilityElement& element, AccessibilityNotification notification,
                                               int* failure = nullptr) = 0;
};

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::AccessibilityNotification> {
    using E = quillotte::platform::AccessibilityNotification;
    static constexpr std::array entries{EnumEntry{E::valueChanged, "valueChanged"},
                                        EnumEntry{E::selectedTextChanged, "selectedTextChanged"},
                                        EnumEntry{E::focusedElementChanged, "focusedElementChanged"}};
};
