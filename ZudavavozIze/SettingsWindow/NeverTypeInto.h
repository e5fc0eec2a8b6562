#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class AppSettings;

// The never-type-into switches of the General pane.
namespace NeverTypeInto {

// Whether a listed application is still kept to the clipboard by the list:
// it has no entry of its own in the per-app table. Any entry, whatever its
// strategy, is the user's own choice for that application and reads off, so
// that turning a switch off always shows off, also while the default
// strategy is copy-only.
bool isOn(const AppSettings& settings, std::string_view bundleIdentifier);
// An application known by several identifiers is on when each of them is.
bool isOn(const AppSettings& settings, const std::vector<std::string>& bundleIdentifiers);

} // namespace NeverTypeInto

} // namespace quillotte
