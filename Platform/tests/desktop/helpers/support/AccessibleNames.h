#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillotte::testing {

// What another process shows to assistive technology, read over the
// accessibility bus: the names of its elements, depth first, at most
// `limit` of them. Blocks the caller; not from a main executor.
std::vector<std::string> accessibleNamesOf(pid_t pid, int limit = 5000);
// Whether some element's name is `name`, or starts with it when `prefix`.
bool hasAccessibleName(pid_t pid, const std::string& name, bool prefix = false);
// Runs the first action ("press") of the first element named `name`, or,
// when it offers none, clicks its centre through XTest; false when there is
// no such element.
bool pressAccessible(pid_t pid, const std::string& name);

} // namespace quillotte::testing
