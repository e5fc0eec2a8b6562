#pragma once

#include "DictationCleanup/EditByVoice/EditRewriteError.h"
#include "DictationCore/Concurrency/Task.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// Rewrites a selected text by a spoken instruction.
class EditRewriting {
public:
    virtual ~EditRewriting() = default;
    // The text that is to replace the selection, already past every reply check.
    [[nodiscard]] virtual Task<tl::expected<std::string, EditRewriteError>> rewrite(std::string selection,
                                                                                    std::string instruction) = 0;
};

} // namespace quillotte
