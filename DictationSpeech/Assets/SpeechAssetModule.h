#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// The two recogniser modules whose assets the asset manager looks after.
enum class SpeechAssetModule { speechTranscriber, dictationTranscriber };

template <>
struct EnumTable<SpeechAssetModule> {
    static constexpr std::array entries{
        EnumEntry{SpeechAssetModule::speechTranscriber, "speechTranscriber"},
        EnumEntry{SpeechAssetModule::dictationTranscriber, "dictationTranscriber"},
    };
};

template <>
struct RawValueTable<SpeechAssetModule> : CaseNameRawValues<SpeechAssetModule> {};

} // namespace quillotte
