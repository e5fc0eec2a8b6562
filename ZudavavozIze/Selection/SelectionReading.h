#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "ZudavavozIze/Selection/SelectedText.h"

#include <optional>

namespace quillotte {

// What the user has selected in the frontmost application right now.
class SelectionReading {
public:
    virtual ~SelectionReading() = default;
    virtual Task<std::optional<SelectedText>> readSelection() = 0;
};

} // namespace quillotte
