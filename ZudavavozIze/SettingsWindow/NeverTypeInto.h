#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class AppSettings;

// The never-type-into switches of the General pane.
namespace NeverTypeInto {

// Whether the application only gets the text on the clipboard: a listed
// application with no entry of its own in the per-app table, or any
// application whose entry is copy-only (what the insertion chain then does).
bool isOn(const AppSettings& settings, std::string_view bundleIdentifier);
// An application known by several identifiers is on when each of them is.
bool isOn(const AppSettings& settings, const std::vector<std::string>& bundleIdentifiers);

} // namespace NeverTypeInto

} // namespace quillotte
