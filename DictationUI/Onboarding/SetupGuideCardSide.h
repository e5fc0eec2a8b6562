#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// Right: the guide card stands right of the settings window, its arrow on
// the card's left edge pointing left. Left: the other way round.
enum class SetupGuideCardSide { right, left };

template <>
struct EnumTable<SetupGuideCardSide> {
    static constexpr std::array entries{EnumEntry{SetupGuideCardSide::right, "right"},
                                        EnumEntry{SetupGuideCardSide::left, "left"}};
};
template <>
struct RawValueTable<SetupGuideCardSide> : CaseNameRawValues<SetupGuideCardSide> {};

} // namespace quillotte
