/*
 * Formats a failure as domain, code and message, taken from the ModelError when it names a domain
 * and from the general error otherwise.
 */
#include "DictationData/Model/StoreFailureText.h"

#include "DictationData/Model/ModelError.h"

#include <fmt/format.h>

namespace quillotte {

std::string storeFailureText(const AnyError& error) {
    if (const std::optional<ModelError> model = error.as<ModelError>(); model && !model->domain.empty())
        return fmt::format("{} code {}: {}", model->domain, model->code, model->message);
    return fmt::format("{} code {}: {}", error.domain(), error.code(), error.description());
}

} // namespace quillotte
