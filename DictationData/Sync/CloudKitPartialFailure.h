#pragma once

#include "DictationData/Sync/CloudKitRecordFailure.h"

#include "Platform/Cloud/CloudError.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Reading a refused batch: the records a partial failure names, however
// deeply its errors are nested (up to seven levels below the top one).
namespace CloudKitPartialFailure {

// Sorted by record name. Of two failures for one name the later wins, except
// that one with a server message is not replaced by one without.
std::vector<CloudKitRecordFailure> recordFailures(const platform::CloudError* error);
// For a partial failure that names no record: where to find the reason.
std::optional<std::string> unexplainedNote(const platform::CloudError* error);
// The cloud database's name for a code, "CKError <n>" for one it has no
// name for, "<domain> <n>" for another domain.
std::string codeName(const platform::CloudError& error);
// The first non-empty "ServerErrorDescription", "CKErrorDescription" or
// localized description.
std::optional<std::string> serverMessage(const platform::CloudError& error);
// The error, or the one under it, is a partial failure (code 2).
bool isPartialFailure(const platform::CloudError& error);

} // namespace CloudKitPartialFailure

} // namespace quillotte
