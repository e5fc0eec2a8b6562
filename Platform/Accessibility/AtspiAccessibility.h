#pragma once

#include "Platform/Accessibility/AccessibilityElement.h"

#include <memory>

namespace quillotte::platform {

// The accessibility interface over AT-SPI 2 (libatspi), the desktop's
// accessibility bus.
//
// Units: toolkits disagree. Qt reports and takes text offsets in UTF-16
// units; GTK and most others in Unicode code points (as the AT-SPI
// interface says). Elements of a toolkit other than Qt convert between code
// points and the UTF-16 units this interface speaks, which needs the text
// from the start of the field up to the offsets involved.
//
// Focus: AT-SPI has no "focused element of an application"; it is the one
// the focus events last named (AtspiThread) when that belongs to the
// application, else it is found by walking the application's tree for the
// element in the FOCUSED state, within the messaging time-out. A password
// field is the PASSWORD_TEXT role.
//
// libatspi is not thread-safe: every call runs on the accessibility thread
// (AtspiThread.h) while the caller waits, and sets the messaging time-out
// (process-wide in libatspi) first. Never call from the main executor.
class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

    // The accessibility bus answers and its IsEnabled property is true.
    bool isProcessTrusted() override;
    std::unique_ptr<AccessibilityElement> applicationElement(std::int32_t processIdentifier, Duration timeout) override;
    // Text and caret events of the element, and focus events of the
    // process's other elements, as AT-SPI delivers them on the accessibility
    // thread.
    std::unique_ptr<AccessibilityObserver> makeObserver(std::int32_t processIdentifier,
                                                        std::function<void(AccessibilityNotification)> callback) override;
};

} // namespace quillotte::platform
