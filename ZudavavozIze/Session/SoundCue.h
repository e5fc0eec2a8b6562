#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// Which sound cue to play; built from its raw value only when it is exactly one.
enum class SoundCue { start, stop, done, error };

template <>
struct EnumTable<SoundCue> {
    static constexpr std::array entries{EnumEntry{SoundCue::start, "start"}, EnumEntry{SoundCue::stop, "stop"},
                                        EnumEntry{SoundCue::done, "done"}, EnumEntry{SoundCue::error, "error"}};
};
template <>
struct RawValueTable<SoundCue> : CaseNameRawValues<SoundCue> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::SoundCue> {
    std::size_t operator()(quillotte::SoundCue cue) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(cue));
    }
};
