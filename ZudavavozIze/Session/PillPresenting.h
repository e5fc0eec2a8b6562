#pragma once

#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Session/SessionState.h"
#include "ZudavavozIze/Session/PillAnnouncement.h"
#include "ZudavavozIze/Session/PillNotice.h"

#include <optional>
#include <string>

namespace quillotte {

// The floating pill as the session drives it. Main executor only; every
// operation returns at once.
class PillPresenting {
public:
    virtual ~PillPresenting() = default;
    // Shows the pill; what it shows follows the session state it is bound to.
    virtual void present() = 0;
    virtual void showNotice(PillNotice notice) = 0;
    // Takes the notice away if it is still the one shown.
    virtual void withdrawNotice(Uuid id) { (void)id; }
    virtual void dismiss() = 0;
    virtual void setListIsOpen(bool open) = 0;
    // The speech model is still being prepared.
    virtual void setPreparing(bool preparing) = 0;
    // While the session listens: the microphone has sent nothing at all for
    // a while (true), or sends again (false).
    virtual void setMicrophoneSilent(bool silent) = 0;
    // An accessibility announcement; an empty text announces nothing.
    virtual void announce(std::string text, PillAnnouncementPriority priority) = 0;
    // What the pill announces when the session enters a state; none: the
    // state is not announced.
    virtual std::optional<PillAnnouncement> announcementFor(const SessionState& /*state*/,
                                                            PillProgressHint /*hint*/) const {
        return std::nullopt;
    }
};

} // namespace quillotte
