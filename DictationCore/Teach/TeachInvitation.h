#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Settings/TeachInvitationState.h"

#include <array>
#include <cstdint>

namespace quillotte {

// The facts the invitation rule reads, supplied by its caller.
struct TeachInvitationContext {
    bool hasFinishedOnboarding = false;
    std::int64_t dictations = 0;
    std::int64_t fixThisUses = 0;
    // At least one take's audio is in the take storage (TeachStorage::allTakes
    // not empty); a skipped take has no audio and does not count.
    bool hasAnyTake = false;

    friend bool operator==(const TeachInvitationContext&, const TeachInvitationContext&) = default;
};

// Whether the card that invites the user to the voice-training course is
// shown: at most three times, never twice on one calendar day, never again
// once the user has a take or started from the card. Pure.
struct TeachInvitation {
    enum class Surface { macHome, phoneDictate };

    static constexpr std::int64_t maximumShowings = 3;
    static constexpr std::int64_t dictationsForSecondShowing = 10;
    static constexpr std::int64_t fixThisUsesForSecondShowing = 3;
    static constexpr std::int64_t daysBeforeThirdShowing = 30;

    static bool shouldShow(const TeachInvitationState& state, const TeachInvitationContext& context,
                           TeachInvitationState::Date now, const Calendar& calendar);
};

template <>
struct EnumTable<TeachInvitation::Surface> {
    static constexpr std::array entries{EnumEntry{TeachInvitation::Surface::macHome, "macHome"},
                                        EnumEntry{TeachInvitation::Surface::phoneDictate, "phoneDictate"}};
};
template <>
struct RawValueTable<TeachInvitation::Surface> : CaseNameRawValues<TeachInvitation::Surface> {};

} // namespace quillotte
