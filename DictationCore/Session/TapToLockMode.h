#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// What a tap of the trigger does. Stored in the settings by raw value.
enum class TapToLockMode {
    disabled,
    singleTap,
    doubleTap,
};

template <>
struct EnumTable<TapToLockMode> {
    static constexpr std::array entries{
        EnumEntry{TapToLockMode::disabled, "disabled"},
        EnumEntry{TapToLockMode::singleTap, "singleTap"},
        EnumEntry{TapToLockMode::doubleTap, "doubleTap"},
    };
};
template <>
struct RawValueTable<TapToLockMode> : CaseNameRawValues<TapToLockMode> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::TapToLockMode> {
    std::size_t operator()(quillotte::TapToLockMode m) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(m));
    }
};
