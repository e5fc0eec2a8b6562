#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/SwayIpc.h"

#include <QApplication>

#include <cstdlib>
#include <optional>

namespace quillotte::testing {

WaylandFocusedField::WaylandFocusedField() = default;
WaylandFocusedField::~WaylandFocusedField() = default;

::testing::AssertionResult WaylandFocusedField::start() {
    wayland = platform::WaylandConnection::open();
    if (!wayland) return ::testing::AssertionFailure() << "no Wayland compositor answers";
    keyboard = platform::VirtualKeyboardKeyPoster::create(wayland);
    if (!keyboard) return ::testing::AssertionFailure() << "the compositor offers no virtual keyboard";
    field = FieldWindowProcess::start({"--text", ""}, FieldToolkit::qt);
    if (!field) return ::testing::AssertionFailure() << "the field window did not start";
    static int argc = 1;
    static char name[] = "quillotte-wayland-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "wayland");
    application = std::make_unique<QApplication>(argc, argv);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WaylandFocusedField::waitUntilSwayFocusesTheField() {
    // Only sway says where the focus is; elsewhere the keys tell.
    if (!std::getenv("SWAYSOCK")) return ::testing::AssertionSuccess();
    std::optional<pid_t> focused;
    if (pumpUntil([&] { return (focused = SwayIpc::focusedProcess()) == field->pid(); }, std::chrono::seconds(20)))
        return ::testing::AssertionSuccess();
    const std::string holder = !focused        ? "nobody: sway does not answer"
                               : *focused == 0 ? "no window"
                                               : "process " + std::to_string(*focused);
    return ::testing::AssertionFailure() << "sway gives the keyboard focus to " << holder
                                         << ", not to the field (process " << field->pid() << ")";
}

::testing::AssertionResult WaylandFocusedField::typeAndWaitFor(const std::string& text, const std::string& expected) {
    // sway sends a key to the window it focuses when it reads the key, which
    // it may do before it has mapped the field or given the focus back to it
    // from a window that went: a key sent then is lost.
    if (auto focus = waitUntilSwayFocusesTheField(); !focus) return focus;
    if (!keyboard->typeText(text)) return ::testing::AssertionFailure() << "\"" << text << "\" could not be typed";
    std::optional<FieldState> state;
    if (pumpUntil(
            [&] {
                state = field->state();
                return state && state->text == expected;
            },
            std::chrono::seconds(10)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";
}

} // namespace quillotte::testing
