#include "DictationCleanup/EditByVoice/EditRewriteError.h"

#include <fmt/format.h>

namespace quillotte {

std::string EditRewriteError::message() const {
    if (const auto* r = getIf<Rejected>()) return std::string(EditByVoiceTemplate::sentence(r->rejection));
    if (is<Failed>()) return "That did not work. Nothing was changed.";
    // On this desktop the model is a file: none chosen yet, or one that
    // cannot be loaded.
    return "No language model is ready, so editing by voice cannot run.";
}

std::string EditRewriteError::description() const {
    if (const auto* r = getIf<Rejected>()) return fmt::format("rejected({})", caseName(r->rejection));
    if (const auto* f = getIf<Failed>()) return fmt::format("failed({})", f->code);
    return "modelUnavailable";
}

} // namespace quillotte
