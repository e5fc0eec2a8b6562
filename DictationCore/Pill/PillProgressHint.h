#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// How long the current stage of a dictation is taking, as the pill shows it.
enum class PillProgressHint { onTime, slow, verySlow };

template <>
struct EnumTable<PillProgressHint> {
    static constexpr std::array entries{EnumEntry{PillProgressHint::onTime, "onTime"},
                                        EnumEntry{PillProgressHint::slow, "slow"},
                                        EnumEntry{PillProgressHint::verySlow, "verySlow"}};
};
template <>
struct RawValueTable<PillProgressHint> : CaseNameRawValues<PillProgressHint> {};

// How urgently an accessibility announcement of the pill is read.
enum class PillAnnouncementPriority { medium, high };

template <>
struct EnumTable<PillAnnouncementPriority> {
    static constexpr std::array entries{EnumEntry{PillAnnouncementPriority::medium, "medium"},
                                        EnumEntry{PillAnnouncementPriority::high, "high"}};
};
template <>
struct RawValueTable<PillAnnouncementPriority> : CaseNameRawValues<PillAnnouncementPriority> {};

} // namespace quillotte
