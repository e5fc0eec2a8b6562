#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// The kind of dictation an engine is tuned for. Raw values are the case names.
enum class SpeechEnginePreset { longDictation, shortDictation };

template <>
struct EnumTable<SpeechEnginePreset> {
    static constexpr std::array entries{EnumEntry{SpeechEnginePreset::longDictation, "longDictation"},
                                        EnumEntry{SpeechEnginePreset::shortDictation, "shortDictation"}};
};
template <>
struct RawValueTable<SpeechEnginePreset> : CaseNameRawValues<SpeechEnginePreset> {};

} // namespace quillotte
