#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace quillotte::testing {

// What a user does to another process's controls, through the accessibility
// bus rather than the pointer: no geometry is needed, so a window still
// being laid out or moved cannot be missed. Each call walks the process's
// accessible tree once, on the accessibility thread, and answers whether it
// found what it was asked for; wrap it in eventually() to wait for it.

// Presses the showing push button named `name` (its default action), in the
// window titled `window` when one is named.
bool pressButton(pid_t pid, const std::string& name, const std::string& window = {});
// Whether such a button shows.
bool buttonShows(pid_t pid, const std::string& name, const std::string& window = {});
// Gives the keyboard focus to the showing element named `name` (a field).
bool focusElement(pid_t pid, const std::string& name);
// The name of the first showing element whose name starts with `prefix`.
std::optional<std::string> nameStartingWith(pid_t pid, const std::string& prefix, const std::string& window = {});
// The text of the showing element named `name` (a field or a label).
std::optional<std::string> textOf(pid_t pid, const std::string& name);

// Where the showing element named `name` is on the screen.
struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<ScreenBox> screenBoxOf(pid_t pid, const std::string& name);

} // namespace quillotte::testing
