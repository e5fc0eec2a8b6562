#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include "Platform/tests/desktop/helpers/support/EventPump.h"

#include <QApplication>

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

::testing::AssertionResult WaylandFocusedField::typeAndWaitFor(const std::string& text, const std::string& expected) {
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
