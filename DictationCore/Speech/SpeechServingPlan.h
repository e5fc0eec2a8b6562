#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// Where an engine's model runs now: the system's own speech service, a
// Whisper model on the graphics processor or on the neural engine, or not
// known (for example while no model is loaded). Raw values are the case names.
enum class SpeechServingPlan { apple, graphics, neuralEngine, unknown };

template <>
struct EnumTable<SpeechServingPlan> {
    static constexpr std::array entries{
        EnumEntry{SpeechServingPlan::apple, "apple"}, EnumEntry{SpeechServingPlan::graphics, "graphics"},
        EnumEntry{SpeechServingPlan::neuralEngine, "neuralEngine"}, EnumEntry{SpeechServingPlan::unknown, "unknown"}};
};
template <>
struct RawValueTable<SpeechServingPlan> : CaseNameRawValues<SpeechServingPlan> {};

} // namespace quillotte
