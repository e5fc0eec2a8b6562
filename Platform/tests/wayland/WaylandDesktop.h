#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace quillotte::testing {

// Skips the calling test outside scripts/with-desktop.sh --wayland.
#define QUILLOTTE_REQUIRE_WAYLAND_DESKTOP()                                                               \
    do {                                                                                                  \
        const char* session_ = std::getenv("QUILLOTTE_DESKTOP_SESSION");                                  \
        if (!session_ || std::string_view(session_) != "wayland")                                         \
            GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";                                    \
    } while (false)

} // namespace quillotte::testing
