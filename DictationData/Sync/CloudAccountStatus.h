#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The iCloud account as the application sees it. Raw values are the case names.
enum class CloudAccountStatus {
    notChecked, // nobody asked yet; the readers never answer it
    available,
    noAccount,
    restricted,
    temporarilyUnavailable,
    containerRefused,
    unknown,
};

template <>
struct EnumTable<CloudAccountStatus> {
    using S = CloudAccountStatus;
    static constexpr std::array entries{
        EnumEntry{S::notChecked, "notChecked"},
        EnumEntry{S::available, "available"},
        EnumEntry{S::noAccount, "noAccount"},
        EnumEntry{S::restricted, "restricted"},
        EnumEntry{S::temporarilyUnavailable, "temporarilyUnavailable"},
        EnumEntry{S::containerRefused, "containerRefused"},
        EnumEntry{S::unknown, "unknown"},
    };
};
template <>
struct RawValueTable<CloudAccountStatus> : CaseNameRawValues<CloudAccountStatus> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::CloudAccountStatus> {
    std::size_t operator()(quillotte::CloudAccountStatus s) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(s));
    }
};
