#pragma once

#include "DictationCore/Settings/BackgroundWorkFacts.h"
#include "DictationCore/Settings/BackgroundWorkLine.h"
#include "DictationCore/Support/Duration.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Turns the facts about this machine into the lines of the page that says
// what the application does while the user is not looking. Pure.
struct BackgroundWork {
    static constexpr std::string_view pageTitle = "What runs, and why";
    static constexpr std::string_view notKnown = "Not known";

    struct Microphone {
        static constexpr std::string_view keptOpenReason =
            "It is open while you dictate and for that window afterwards, so the next dictation starts without "
            "asking again. Nothing is recorded between dictations.";
        static constexpr std::string_view dictationOnlyReason =
            "It is open only while you are dictating. A held key ends the moment the key comes up, and a hands-free "
            "session ends at this cap whether or not you are still speaking. Nothing is recorded between dictations.";
    };

    // The clean-up and sync rows' texts, in one place. They name no iCloud and no Apple Private Cloud Compute:
    // neither exists on Linux, so those names would be untrue here.
    struct Texts {
        static constexpr std::string_view cleanupOnDevice = "The text never leaves this device.";
        static constexpr std::string_view cleanupPrivateCloud =
            "The text goes to a private cloud service and is not kept there.";
        static constexpr std::string_view syncTitle = "Sync";
        static constexpr std::string_view syncOnDetail =
            "Your dictations, your dictionary and your kinds are copied to your own sync store so the other device "
            "has them. Audio never leaves this device.";
        static constexpr std::string_view syncOffDetail = "Nothing is sent anywhere. Everything stays on this device.";
        static constexpr std::array<std::string_view, 5> all{cleanupOnDevice, cleanupPrivateCloud, syncTitle,
                                                             syncOnDetail, syncOffDetail};
    };

    // Microphone, speech model (only when it is built here), clean-up, sync,
    // learning, and login (only when known), in that order.
    static std::vector<BackgroundWorkLine> lines(const BackgroundWorkFacts& facts);

    // "1 hour", "N minutes", "1 second"... from the duration's whole seconds.
    static std::string durationText(Duration duration);
};

} // namespace quillotte
