#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Log/Logger.h"

#include <memory>

namespace quillotte {

// The three grants a dictation into another application needs, as this
// desktop has them: watching the keyboard (Input Monitoring; on X11 always
// held, on Wayland membership of the "input" group), the accessibility bus
// being switched on (Accessibility trust) and posting key events (XTest).
// Reads nothing until asked; never prompts by itself. Main executor only.
class PermissionProbe {
public:
    PermissionProbe(std::shared_ptr<platform::KeyboardAccess> keyboard,
                    std::shared_ptr<platform::TextFieldAccess> textFields, std::shared_ptr<platform::KeyPoster> keys)
        : keyboard_(std::move(keyboard)), textFields_(std::move(textFields)), keys_(std::move(keys)) {}

    bool hasInputMonitoring() const { return keyboard_->listenAccess().isGranted(); }
    // Only with Input Monitoring held; the bus is not asked otherwise.
    bool isAccessibilityTrusted() const { return hasInputMonitoring() && textFields_->isTrusted(); }
    bool hasPostEventAccess() const { return keys_->canPost(); }
    // There is no system prompt to show: says in the log how to switch the
    // accessibility bus on.
    void promptForAccessibility() const;
    // False unless Input Monitoring and Accessibility are held; true at once
    // when keys can be posted; otherwise looks again (nothing on this desktop
    // asks the user) and says what it found.
    bool requestPostEvents() const;

private:
    std::shared_ptr<platform::KeyboardAccess> keyboard_;
    std::shared_ptr<platform::TextFieldAccess> textFields_;
    std::shared_ptr<platform::KeyPoster> keys_;
    platform::Logger log_{"Permissions"};
};

} // namespace quillotte
