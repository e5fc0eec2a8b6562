#pragma once

#include "DictationCore/Insights/Voice/VoiceProfileInput.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte {

// The one persona the voice card names, picked by a fixed ladder of rules.
enum class VoicePersona {
    marathonVoice,
    everyDay,
    fastTalker,
    nightOwl,
    earlyBird,
    promptWhisperer,
    letterWriter,
    noteTaker,
    quickReply,
    longTake,
    shortAndSweet,
    carefulEditor,
    steadyVoice,
};

template <>
struct EnumTable<VoicePersona> {
    static constexpr std::array entries{
        EnumEntry{VoicePersona::marathonVoice, "marathonVoice"},
        EnumEntry{VoicePersona::everyDay, "everyDay"},
        EnumEntry{VoicePersona::fastTalker, "fastTalker"},
        EnumEntry{VoicePersona::nightOwl, "nightOwl"},
        EnumEntry{VoicePersona::earlyBird, "earlyBird"},
        EnumEntry{VoicePersona::promptWhisperer, "promptWhisperer"},
        EnumEntry{VoicePersona::letterWriter, "letterWriter"},
        EnumEntry{VoicePersona::noteTaker, "noteTaker"},
        EnumEntry{VoicePersona::quickReply, "quickReply"},
        EnumEntry{VoicePersona::longTake, "longTake"},
        EnumEntry{VoicePersona::shortAndSweet, "shortAndSweet"},
        EnumEntry{VoicePersona::carefulEditor, "carefulEditor"},
        EnumEntry{VoicePersona::steadyVoice, "steadyVoice"},
    };
};
template <>
struct RawValueTable<VoicePersona> : CaseNameRawValues<VoicePersona> {};

// The first rule of the ladder that holds.
VoicePersona choosePersona(const VoiceProfileInput& input);
std::string_view title(VoicePersona persona);
// A system symbol name the voice card draws.
std::string_view symbolName(VoicePersona persona);

} // namespace quillotte
