#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace quillotte {

// How long the dictation history lasts. Stored by its raw value, the case name.
enum class RetentionPreset { off, sevenDays, thirtyDays, ninetyDays, forever, statsOnly };

template <>
struct EnumTable<RetentionPreset> {
    static constexpr std::array entries{
        EnumEntry{RetentionPreset::off, "off"},
        EnumEntry{RetentionPreset::sevenDays, "sevenDays"},
        EnumEntry{RetentionPreset::thirtyDays, "thirtyDays"},
        EnumEntry{RetentionPreset::ninetyDays, "ninetyDays"},
        EnumEntry{RetentionPreset::forever, "forever"},
        EnumEntry{RetentionPreset::statsOnly, "statsOnly"},
    };
};
template <>
struct RawValueTable<RetentionPreset> : CaseNameRawValues<RetentionPreset> {};

// What the history settings show for each preset.
std::string_view title(RetentionPreset preset);
std::string_view detailText(RetentionPreset preset);
// The days a dictation is kept; none when it is not counted in days.
std::optional<std::int64_t> days(RetentionPreset preset);
bool keepsText(RetentionPreset preset);
bool keepsHistory(RetentionPreset preset);

} // namespace quillotte

template <>
struct std::hash<quillotte::RetentionPreset> {
    std::size_t operator()(quillotte::RetentionPreset p) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(p));
    }
};
