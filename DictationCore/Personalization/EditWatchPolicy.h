#pragma once

#include <string>
#include <unordered_set>

namespace quillotte {

// Applications whose fields are never watched or read after a dictation.
namespace EditWatchPolicy {

// Password managers known by their identifiers.
const std::unordered_set<std::string>& passwordManagers();

// The insertion deny list's identifiers together with the password
// managers. Built once.
const std::unordered_set<std::string>& excludedBundleIDs();

} // namespace EditWatchPolicy
} // namespace quillotte
