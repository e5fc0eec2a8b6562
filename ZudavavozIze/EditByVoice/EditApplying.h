#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionError.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// Changes the selection of the focused field in the frontmost application.
class EditApplying {
public:
    virtual ~EditApplying() = default;
    // Replaces the selection with the text.
    [[nodiscard]] virtual Task<tl::expected<void, InsertionError>> paste(std::string text) = 0;
    // Removes the selection. failed("deleteNotPosted") when no key could be sent.
    [[nodiscard]] virtual Task<tl::expected<void, InsertionError>> deleteSelection() = 0;
    // Takes the application's last change back; true when the keys were sent.
    virtual Task<bool> undoLastEdit() = 0;
};

} // namespace quillotte
