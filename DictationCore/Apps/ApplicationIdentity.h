#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// One program can reach the workspace under several identifiers: Debian's
// own desktop entry for XTerm ("debian-xterm", matched by the window class
// "XTerm") where another system names it by its class ("xterm"). The lists
// the user ticks (the never-type-into list, the per-application table), the
// history and the application catalogue key a program by one of them; the
// workspace the application reads answers with that one.
namespace ApplicationIdentity {

// The identifier the application's lists use for the program; any other
// identifier unchanged.
std::string canonical(std::string_view identifier);

} // namespace ApplicationIdentity
} // namespace quillotte
