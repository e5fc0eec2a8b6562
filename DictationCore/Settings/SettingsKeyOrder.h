#pragma once

#include <string>
#include <vector>

namespace quillotte {

// Puts settings names in the ascending order that every backend's allKeys()
// reports.
void sortSettingsKeys(std::vector<std::string>& keys);

} // namespace quillotte
