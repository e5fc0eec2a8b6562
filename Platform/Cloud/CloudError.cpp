/*
 * Looks up an error's text entries and builds its description from them or, failing that, from
 * domain and code.
 */
#include "Platform/Cloud/CloudError.h"

#include <fmt/format.h>

namespace quillotte::platform {

std::optional<std::string> CloudError::string(std::string_view key) const {
    if (auto it = strings.find(key); it != strings.end()) return it->second;
    return std::nullopt;
}

std::string CloudError::localizedDescription() const {
    // An empty description counts as absent.
    if (auto text = string(localizedDescriptionKey); text && !text->empty()) return *text;
    return fmt::format("The operation couldn\u2019t be completed. ({} error {}.)", domain, code);
}

} // namespace quillotte::platform
