#pragma once

#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// cold: the model must be loaded or compiled first, which takes long;
// warm: it is ready or loads quickly. Raw values are the case names.
enum class SpeechModelPreparationKind { cold, warm };

template <>
struct EnumTable<SpeechModelPreparationKind> {
    static constexpr std::array entries{EnumEntry{SpeechModelPreparationKind::cold, "cold"},
                                        EnumEntry{SpeechModelPreparationKind::warm, "warm"}};
};
template <>
struct RawValueTable<SpeechModelPreparationKind> : CaseNameRawValues<SpeechModelPreparationKind> {};

// What preparing an engine's model is expected to take, asked before
// `prepare` so that a cold first load can be shown with its estimate.
struct SpeechModelPreparationPlan {
    SpeechModelPreparationKind kind = SpeechModelPreparationKind::warm;
    Duration estimate{};

    static constexpr Duration warmEstimate = milliseconds(1400);
    static constexpr Duration coldEstimate = seconds(25);
    // For models whose first compilation is known to be slow.
    static constexpr Duration longColdEstimate = seconds(140);

    static const SpeechModelPreparationPlan fallback;
    static const SpeechModelPreparationPlan coldDefault;

    friend constexpr bool operator==(const SpeechModelPreparationPlan&, const SpeechModelPreparationPlan&) = default;
};

inline constexpr SpeechModelPreparationPlan SpeechModelPreparationPlan::fallback{
    SpeechModelPreparationKind::warm, SpeechModelPreparationPlan::warmEstimate};
inline constexpr SpeechModelPreparationPlan SpeechModelPreparationPlan::coldDefault{
    SpeechModelPreparationKind::cold, SpeechModelPreparationPlan::coldEstimate};

} // namespace quillotte
