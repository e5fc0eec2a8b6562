#pragma once

#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Motion/PillSymbolEffect.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillotte {

// How the capsule's symbol is animated for a session state.
namespace PillSymbolPlan {

// drawOn for done, bounceOnce for a blocked insertion, else what the
// presentation asked for.
PillSymbolEffect effect(const SessionState& state, PillSymbolEffect requested);

struct DoneWords {
    std::int64_t count = 0;
    std::string_view unit;
    friend constexpr bool operator==(const DoneWords&, const DoneWords&) = default;
};
// The finished dictation's word count and unit; none outside done.
std::optional<DoneWords> doneWords(const SessionState& state);

// Whether an effect plays once each time the symbol enters with it (never
// under Reduce Motion), and whether it runs all the time.
constexpr bool isOneShot(PillSymbolEffect e) {
    return e == PillSymbolEffect::bounceOnce || e == PillSymbolEffect::wiggleOnce;
}
constexpr bool isIndefinite(PillSymbolEffect e) { return e == PillSymbolEffect::pulse; }

} // namespace PillSymbolPlan

} // namespace quillotte
