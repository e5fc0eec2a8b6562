/*
 * Defines the two origins of a pair, the table that gives each case its name, and a hash so that
 * origins can serve as keys in unordered containers.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// Where a heard-to-meant pair came from. Raw values are the case names.
enum class MishearingOrigin { typedByHand, minedFromHistory };

template <>
struct EnumTable<MishearingOrigin> {
    static constexpr std::array entries{EnumEntry{MishearingOrigin::typedByHand, "typedByHand"},
                                        EnumEntry{MishearingOrigin::minedFromHistory, "minedFromHistory"}};
};
template <>
struct RawValueTable<MishearingOrigin> : CaseNameRawValues<MishearingOrigin> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::MishearingOrigin> {
    std::size_t operator()(quillotte::MishearingOrigin o) const noexcept {
        // Hashes the text of the raw value, so the hash follows the name and not the enum's
        // number.
        return std::hash<std::string_view>{}(quillotte::rawValue(o));
    }
};
