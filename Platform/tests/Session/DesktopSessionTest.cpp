/*
 * Runs DesktopSession::read against a table of made-up environments, handing it a lookup callback
 * in place of the real variables, and compares the session type it returns. In these rows a
 * non-empty WAYLAND_DISPLAY gives wayland whatever else is set, a non-empty DISPLAY without it
 * gives x11, and a declared type with no display gives none.
 */
#include "Platform/Session/DesktopSession.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillotte::platform {
namespace {

struct Row {
    const char* name;
    // A variable left out here counts as unset, which is a different case from one set to "".
    std::map<std::string, std::string> environment;
    DesktopSessionType expected;
};

// clang-format off
const Row kRows[] = {
    {"x11Session",              {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},                  DesktopSessionType::x11},
    {"waylandSession",          {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, DesktopSessionType::wayland},
    // XWayland's DISPLAY never makes a Wayland session an X11 one.
    {"xwaylandDisplay",         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}},
        DesktopSessionType::wayland},
    {"undeclaredWithBoth",      {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},            DesktopSessionType::wayland},
    {"ttyWithCompositor",       {{"XDG_SESSION_TYPE", "tty"}, {"WAYLAND_DISPLAY", "wayland-1"}},  DesktopSessionType::wayland},
    {"undeclaredX",             {{"DISPLAY", ":0"}},                                               DesktopSessionType::x11},
    {"x11DeclaredWithoutServer", {{"XDG_SESSION_TYPE", "x11"}},                                    DesktopSessionType::none},
    {"emptyValues",             {{"XDG_SESSION_TYPE", ""}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, DesktopSessionType::none},
    {"nothing",                 {},                                                                DesktopSessionType::none},
};
// clang-format on

TEST(DesktopSessionTest, PicksTheSessionFromTheEnvironment) {
    for (const Row& row : kRows) {
        const DesktopSessionType got = DesktopSession::read([&](const char* name) -> const char* {
            auto found = row.environment.find(name);
            // As with getenv, "nothing" yields a null pointer for DISPLAY while "emptyValues"
            // yields "". The pointer refers into the row's own map, so it stays valid throughout
            // the read.
            return found == row.environment.end() ? nullptr : found->second.c_str();
        });
        // A mismatch doesn't stop the loop, so the row name tells which case failed.
        EXPECT_EQ(got, row.expected) << row.name << ": " << caseName(got);
    }
}

} // namespace
} // namespace quillotte::platform
