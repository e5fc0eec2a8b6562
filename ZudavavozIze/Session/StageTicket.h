#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillotte {

// What a stage task was started for: the session and the phase (the state's
// case) it serves; no phase for work the session has already let go of (the
// pill's retry of a blocked insertion). Its result is dropped once either has
// moved on.
struct StageTicket {
    std::uint64_t session = 0;
    std::optional<std::size_t> phase;

    friend bool operator==(const StageTicket&, const StageTicket&) = default;
};

} // namespace quillotte
