#pragma once

#include "ZudavavozIze/Session/CaretContextReading.h"

namespace quillotte {

// Reads nothing: the coordinator's reader until the composition root gives
// it the real one.
class NoCaretContext final : public CaretContextReading {
public:
    Task<std::optional<std::string>> caretContext(std::optional<std::string>, bool,
                                                  std::optional<InsertionStrategy>) override {
        co_return std::nullopt;
    }
};

} // namespace quillotte
