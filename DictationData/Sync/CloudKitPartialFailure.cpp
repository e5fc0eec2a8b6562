/*
 * Flattens a nested cloud error into one entry per refused record and puts its codes and messages
 * into words. A recursive walk fills a map keyed by record name, which removes duplicates and
 * gives the sorted order of the result. The note for an unexplained refusal depends on that same
 * walk: it is given only when the error counts as a partial failure and the walk found no record.
 */
#include "DictationData/Sync/CloudKitPartialFailure.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace quillotte {

namespace {

using platform::CloudError;

constexpr long partialFailureCode = 2;
constexpr int deepestLevel = 7;

bool isCloudKit(const CloudError& error) { return error.domain == CloudError::cloudKitDomain; }

// "CD_Snippet" of "CD_Snippet.<identifier>": the text before the first dot
// after the first character, when it begins with "CD_".
std::string recordTypeOf(const std::optional<std::string>& recordName) {
    if (!recordName) return {};
    // The search starts at index 1, so a leading dot is not taken as the separator. In
    // "CD_Snippet.A1" the dot is at index 10, which gives "CD_Snippet"; a name without a later dot
    // gives an empty type.
    const std::size_t dot = recordName->find('.', 1);
    if (dot == std::string::npos) return {};
    std::string type = recordName->substr(0, dot);
    return type.starts_with("CD_") ? type : std::string();
}

// Depth 0 is the top error and 7 the last level read, which also bounds the recursion. An error's
// per-item entries are taken before its underlying errors, so on a repeated name the deeper
// underlying entry counts as the later one.
void collect(const CloudError& error, int depth, std::map<std::string, CloudKitRecordFailure>& failures) {
    if (depth > deepestLevel) return;
    for (const auto& [key, itemError] : error.partialErrorsByItemID) {
        const std::string recordName = key.recordName ? *key.recordName : key.description;
        // A partial failure filed under an item is only a wrapper: its own entries are collected
        // in its place, and the wrapper itself adds no record.
        if (isCloudKit(itemError) && itemError.code == partialFailureCode) {
            collect(itemError, depth + 1, failures);
            continue;
        }
        CloudKitRecordFailure failure{recordTypeOf(key.recordName), recordName, itemError.code,
                                      CloudKitPartialFailure::codeName(itemError),
                                      CloudKitPartialFailure::serverMessage(itemError)};
        auto it = failures.find(recordName);
        // The server's message is the most useful part, so an entry that has one survives a later
        // entry without. In every other case the later entry replaces the earlier.
        if (it != failures.end() && it->second.serverMessage && !failure.serverMessage) continue;
        failures.insert_or_assign(recordName, std::move(failure));
    }
    if (error.underlying) collect(*error.underlying, depth + 1, failures);
    for (const CloudError& underlying : error.multipleUnderlying) collect(underlying, depth + 1, failures);
}

} // namespace

std::vector<CloudKitRecordFailure> CloudKitPartialFailure::recordFailures(const CloudError* error) {
    if (!error) return {};
    std::map<std::string, CloudKitRecordFailure> failures; // ordered by record name, byte for byte
    collect(*error, 0, failures);
    std::vector<CloudKitRecordFailure> sorted;
    sorted.reserve(failures.size());
    for (auto& [name, failure] : failures) sorted.push_back(std::move(failure));
    return sorted;
}

std::string CloudKitPartialFailure::codeName(const CloudError& error) {
    static constexpr std::array<std::string_view, 37> names{
        "internalError",        "partialFailure",         "networkUnavailable",
        "networkFailure",       "badContainer",           "serviceUnavailable",
        "requestRateLimited",   "missingEntitlement",     "notAuthenticated",
        "permissionFailure",    "unknownItem",            "invalidArguments",
        "resultsTruncated",     "serverRecordChanged",    "serverRejectedRequest",
        "assetFileNotFound",    "assetFileModified",      "incompatibleVersion",
        "constraintViolation",  "operationCancelled",     "changeTokenExpired",
        "batchRequestFailed",   "zoneBusy",               "badDatabase",
        "quotaExceeded",        "zoneNotFound",           "limitExceeded",
        "userDeletedZone",      "tooManyParticipants",    "alreadyShared",
        "referenceViolation",   "managedAccountRestricted", "participantMayNeedVerification",
        "serverResponseLost",   "assetNotAvailable",      "accountTemporarilyUnavailable",
        "participantAlreadyInvited",
    };
    if (!isCloudKit(error)) return fmt::format("{} {}", error.domain, error.code);
    // The names stand in code order starting at 1, so code 2 reads index 1, "partialFailure", and
    // code 37 the last entry. Codes 0 and 38 fall outside and become "CKError 0" and "CKError 38".
    // Inserting or reordering a name would shift the meaning of those after it.
    if (error.code >= 1 && error.code <= static_cast<long>(names.size()))
        return std::string(names[static_cast<std::size_t>(error.code - 1)]);
    return fmt::format("CKError {}", error.code);
}

std::optional<std::string> CloudKitPartialFailure::serverMessage(const CloudError& error) {
    for (std::string_view key : {std::string_view("ServerErrorDescription"), std::string_view("CKErrorDescription"),
                                 CloudError::localizedDescriptionKey}) {
        if (auto text = error.string(key); text && !text->empty()) return text;
    }
    return std::nullopt;
}

bool CloudKitPartialFailure::isPartialFailure(const CloudError& error) {
    if (isCloudKit(error) && error.code == partialFailureCode) return true;
    // Follows the chain of single underlying errors down to its end, so a partial failure wrapped
    // several times is still recognised.
    return error.underlying && isPartialFailure(*error.underlying);
}

std::optional<std::string> CloudKitPartialFailure::unexplainedNote(const CloudError* error) {
    if (!error || !isPartialFailure(*error)) return std::nullopt;
    if (!recordFailures(error).empty()) return std::nullopt;
    return std::string("CloudKit refused the batch (partialFailure, CKError 2) and Core Data's event carried no "
                       "per-record errors. The server's own reason is in the unified log: log show --last 1h "
                       "--predicate 'subsystem == \"com.apple.cloudkit\"' --info | grep 'server message'");
}

} // namespace quillotte
