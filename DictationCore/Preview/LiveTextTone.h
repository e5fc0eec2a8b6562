#pragma once

#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// How preview text is drawn: quiet while the engine may still revise it,
// settled once it is final.
enum class LiveTextTone { quiet, settled };

template <>
struct EnumTable<LiveTextTone> {
    static constexpr std::array entries{EnumEntry{LiveTextTone::quiet, "quiet"},
                                        EnumEntry{LiveTextTone::settled, "settled"}};
};
template <>
struct RawValueTable<LiveTextTone> : CaseNameRawValues<LiveTextTone> {};

constexpr LiveTextTone liveTextTone(bool isVolatile) { return isVolatile ? LiveTextTone::quiet : LiveTextTone::settled; }

// The opacity of the primary text colour for the tone.
constexpr double opacity(LiveTextTone tone) { return tone == LiveTextTone::quiet ? LiveTextPreview::quietOpacity : 1.0; }

} // namespace quillotte
