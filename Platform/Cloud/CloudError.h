#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte::platform {

// The cloud service's errors as the system hands them over: a domain, a
// numeric code and the user-info entries the store layer reads. Errors of
// the cloud database itself have the domain "CKErrorDomain".
struct CloudError {
    static constexpr std::string_view cloudKitDomain = "CKErrorDomain";
    // User-info keys.
    static constexpr std::string_view partialErrorsByItemIDKey = "CKPartialErrorsByItemIDKey";
    static constexpr std::string_view underlyingErrorKey = "NSUnderlyingError";
    static constexpr std::string_view multipleUnderlyingErrorsKey = "NSMultipleUnderlyingErrorsKey";
    static constexpr std::string_view localizedDescriptionKey = "NSLocalizedDescription";

    // The key of one item of a partial failure: a record ID, or some other
    // object known only by its textual description.
    struct ItemKey {
        std::optional<std::string> recordName; // present for a record ID
        std::string description;
    };

    // One item of a partial failure and its own error.
    struct PartialItem;

    std::string domain;
    long code = 0;
    // The user-info entries that hold text, by key.
    std::map<std::string, std::string, std::less<>> strings;
    // CKPartialErrorsByItemIDKey, in the order the dictionary yields them.
    std::vector<PartialItem> partialErrorsByItemID;
    // NSUnderlyingError.
    std::shared_ptr<const CloudError> underlying;
    // NSMultipleUnderlyingErrorsKey.
    std::vector<CloudError> multipleUnderlying;

    std::optional<std::string> string(std::string_view key) const;
    // The user-info description, or the system's generic sentence.
    std::string localizedDescription() const;
};

// A struct of its own rather than a pair: a pair holding the type being
// defined is more than clang's library checks accept.
struct CloudError::PartialItem {
    ItemKey first;
    CloudError second;
};

// A cloud error seen as any error: its own domain and code.
inline std::string_view errorDomain(const CloudError& e) { return e.domain; }
inline long errorCode(const CloudError& e) { return e.code; }
inline std::string errorDescription(const CloudError& e) { return e.localizedDescription(); }

} // namespace quillotte::platform
