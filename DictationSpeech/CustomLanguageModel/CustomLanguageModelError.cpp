/*
 * Shortens a build failure to the code that the log line carries.
 */
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelError.h"

#include <fmt/format.h>

namespace quillotte {

std::string CustomLanguageModelError::logCode(const CustomLanguageModelError& error) {
    if (const auto* e = std::get_if<ExportFailed>(&error.value)) return "export:" + e->code;
    if (const auto* e = std::get_if<PrepareFailed>(&error.value)) return "prepare:" + e->code;
    if (const auto* e = std::get_if<TimedOut>(&error.value)) return "timeout:" + e->stage;
    if (std::holds_alternative<NothingToBuild>(error.value)) return "empty";
    // The one alternative left here is ContainerUnavailable; a new alternative needs its own test
    // above.
    return "noContainer";
}

std::string CustomLanguageModelError::logCode(const AnyError& error) {
    // An AnyError that wraps this type gets the short form, such as "timeout:export", rather than
    // a domain and number.
    if (auto own = error.as<CustomLanguageModelError>()) return logCode(*own);
    return fmt::format("{}:{}", error.domain(), error.code());
}

} // namespace quillotte
