#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte {

// The compute stage a loaded copy of a Whisper model runs on. Raw values
// are the case names; "neural engine" and "graphics" are the display texts.
enum class SpeechModelStage { neuralEngine, graphics };

inline std::string_view displayText(SpeechModelStage stage) {
    return stage == SpeechModelStage::neuralEngine ? "neural engine" : "graphics";
}

} // namespace quillotte

template <>
struct quillotte::EnumTable<quillotte::SpeechModelStage> {
    static constexpr std::array entries{EnumEntry{SpeechModelStage::neuralEngine, "neuralEngine"},
                                        EnumEntry{SpeechModelStage::graphics, "graphics"}};
};
template <>
struct quillotte::RawValueTable<quillotte::SpeechModelStage> : CaseNameRawValues<quillotte::SpeechModelStage> {};
