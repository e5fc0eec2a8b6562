#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// One right of this process: held, refused, or not asked (or not visible)
// yet. Stored and logged by its case name.
enum class PermissionState { granted, denied, notDetermined };

template <>
struct EnumTable<PermissionState> {
    static constexpr std::array entries{EnumEntry{PermissionState::granted, "granted"},
                                        EnumEntry{PermissionState::denied, "denied"},
                                        EnumEntry{PermissionState::notDetermined, "notDetermined"}};
};
template <>
struct RawValueTable<PermissionState> : CaseNameRawValues<PermissionState> {};

} // namespace quillotte
