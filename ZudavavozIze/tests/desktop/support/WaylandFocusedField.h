#pragma once

#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QApplication;

// Qt's Wayland platform, made in a test's process, leaves objects at exit
// that the sanitizer's leak check reports, some in a library already
// unloaded, which no suppression can name: such a test is left to the plain
// run.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER()                                                                    \
    GTEST_SKIP() << "Qt's Wayland platform in this process leaks at exit under the sanitizer"
#else
#define QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER() static_cast<void>(0)
#endif

namespace quillotte::testing {

// On the Wayland test desktop: the user's keyboard (a virtual keyboard on a
// connection of ours; with no keyboard on the seat, no window has the
// focus), a Qt field of another program that the compositor gives the
// focus, and the test's own QApplication on Qt's Wayland platform.
struct WaylandFocusedField {
    WaylandFocusedField();
    ~WaylandFocusedField();

    std::shared_ptr<platform::WaylandConnection> wayland;
    std::shared_ptr<platform::VirtualKeyboardKeyPoster> keyboard;
    std::unique_ptr<FieldWindowProcess> field;
    std::unique_ptr<QApplication> application;

    // Connects the keyboard, starts the field, empty, and then the
    // application; false when one of them cannot be had.
    ::testing::AssertionResult start();
    // On sway: waits, serving Qt, until sway gives the field's window the
    // keyboard focus (the window its tree marks focused is the field's).
    ::testing::AssertionResult waitUntilSwayFocusesTheField();
    // Types `text` on the user's keyboard once sway focuses the field, and
    // waits until the field holds `expected`, serving Qt meanwhile.
    ::testing::AssertionResult typeAndWaitFor(const std::string& text, const std::string& expected);
};

} // namespace quillotte::testing
