#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// The name of another application from its identifier, wherever a record
// per application is listed: the built-in catalogue's name, else the Name=
// of its installed desktop entry, else a name made from the identifier's
// last piece. Never empty. Each identifier is looked up once per process.
// Main thread.
namespace AppDisplayName {

std::string of(std::string_view identifier);
// "a.b.notes" gives "Notes", "a.b." gives "B", "single" gives "Single".
std::string fallback(std::string_view identifier);
// A desktop entry's name with spaces and tabs trimmed and a trailing ".app" dropped.
std::string cleaned(std::string_view name);

} // namespace AppDisplayName

} // namespace quillotte
