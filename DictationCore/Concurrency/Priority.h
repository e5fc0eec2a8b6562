#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// The priority a task runs at. `inherit` (the default of spawn) takes the
// spawning task's priority, or `medium` outside any task. Executors run jobs
// in post order: the priority is recorded and inherited (group children take
// their owner's; resolvedPriority(Priority::inherit) reads the current one)
// for work that can make use of it.
enum class Priority { inherit, background, utility, medium, high };

template <>
struct EnumTable<Priority> {
    static constexpr std::array entries{EnumEntry{Priority::inherit, "inherit"},
                                        EnumEntry{Priority::background, "background"},
                                        EnumEntry{Priority::utility, "utility"},
                                        EnumEntry{Priority::medium, "medium"},
                                        EnumEntry{Priority::high, "high"}};
};

} // namespace quillotte
