#pragma once

#include <functional>
#include <string>

namespace quillotte {

// The name an application is shown by: the catalogue's name for a known
// application, else the Name of its installed desktop entry, else the last
// dotted part of its identifier with a capital ("org.example.notes" is
// "Notes"). Answers are kept for the life of the lookup, which any thread
// may call (it locks).
std::function<std::string(const std::string&)> appNameLookup();

// The last step alone.
std::string nameFromIdentifier(const std::string& identifier);

} // namespace quillotte
