#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Teach/TeachInvitation.h"

#include <functional>
#include <optional>

namespace quillotte {

// Whether the card that invites the user to the voice-training course is
// up. It asks the invitation rule, counts each showing and records the
// user's answer in the stored state, which it reaches only through the
// owner's closures. Main thread.
class TeachInvitationModel {
public:
    using Read = std::function<TeachInvitationState()>;
    using Write = std::function<void(const TeachInvitationState&)>;
    using Now = std::function<TeachInvitationState::Date()>;

    // `calendar` is asked for the user's calendar at each evaluation; without
    // one, the Gregorian calendar in the system's current time zone.
    TeachInvitationModel(Read read, Write write, Now now, std::function<Calendar()> calendar = nullptr);

    // Without a surface the card goes down. While it is up nothing changes;
    // otherwise a showing the rule allows is counted (at a second reading of
    // the clock) and puts the card up.
    void evaluate(const TeachInvitationContext& context, std::optional<TeachInvitation::Surface> surface);
    // The user declined for now / started the course: recorded, card down.
    void dismiss();
    void accept();

    Observable<bool> isShowing{false};

private:
    Read read_;
    Write write_;
    Now now_;
    std::function<Calendar()> calendar_;
};

} // namespace quillotte
