/*
 * Builds the rows of the background-work page from a BackgroundWorkFacts value, and compares facts
 * and rows. Each row has an id, a title, a state and a reason. The microphone, clean-up, sync and
 * learning rows are always there; the speech-model and login rows depend on the facts, so the
 * result has four to six rows.
 */
#include "DictationCore/Settings/BackgroundWork.h"

#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>

namespace quillotte {

bool operator==(const BackgroundWorkLine& a, const BackgroundWorkLine& b) {
    return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.title, b.title) && canonicallyEqual(a.state, b.state) &&
           canonicallyEqual(a.reason, b.reason);
}

// Compares field by field because the texts go through canonicallyEqual. A field added to the
// facts must be added here too, or two differing values will count as equal.
bool operator==(const BackgroundWorkFacts& a, const BackgroundWorkFacts& b) {
    return a.microphoneWindow == b.microphoneWindow &&
           canonicallyEqual(a.microphoneWindowName, b.microphoneWindowName) &&
           canonicallyEqual(a.microphoneWindowReason, b.microphoneWindowReason) &&
           a.buildsSpeechModel == b.buildsSpeechModel && a.speechModelIsBuilt == b.speechModelIsBuilt &&
           a.speechModelBuildWaitsForCharger == b.speechModelBuildWaitsForCharger && a.syncIsOn == b.syncIsOn &&
           canonicallyEqual(a.syncDetail, b.syncDetail) && a.learnsFromEdits == b.learnsFromEdits &&
           canonicallyEqual(a.cleanupEngineName, b.cleanupEngineName) &&
           a.cleanupRunsOnDevice == b.cleanupRunsOnDevice && a.startsAtLogin == b.startsAtLogin;
}

// Division drops the remainder: 59 gives "59 seconds", 119 gives "1 minute" and 3659 gives "1
// hour". Only 60 whole minutes become an hour, so 3660 gives "61 minutes" and 7200 gives "120
// minutes".
std::string BackgroundWork::durationText(Duration duration) {
    const std::int64_t s = components(duration).seconds;
    if (s > 59) {
        const std::int64_t m = s / 60;
        if (m == 60) return "1 hour";
        if (m == 1) return "1 minute";
        return fmt::format("{} minutes", m);
    }
    if (s == 1) return "1 second";
    return fmt::format("{} seconds", s);
}

std::vector<BackgroundWorkLine> BackgroundWork::lines(const BackgroundWorkFacts& facts) {
    std::vector<BackgroundWorkLine> result;

    // An unset window means there is no time limit to name. With a window of 90 seconds the state
    // is the name followed by ", 1 minute".
    result.push_back({
        "microphone",
        "The microphone",
        facts.microphoneWindow ? facts.microphoneWindowName + ", " + durationText(*facts.microphoneWindow)
                               : facts.microphoneWindowName + ", until you stop it",
        facts.microphoneWindowReason.empty() ? std::string(Microphone::keptOpenReason) : facts.microphoneWindowReason,
    });

    if (facts.buildsSpeechModel) {
        std::string state;
        // Tests whether the answer is known, not what it is; the value is read only in the else
        // branch. When it is unknown, the charger part is left out as well.
        if (!facts.speechModelIsBuilt) {
            state = std::string(notKnown);
        } else {
            state = *facts.speechModelIsBuilt ? "Built for this version, and it runs "
                                              : "Not built yet for this version, and it runs ";
            state += facts.speechModelBuildWaitsForCharger ? "on a charger" : "on battery too";
        }
        result.push_back({
            "speech-model",
            "Building the speech model",
            std::move(state),
            "After an update the model is compiled once for this device's chip. It runs in the background so the "
            "first dictation after an update is not the one that pays for it.",
        });
    }

    // Name and place are independent: with no engine name the state is "Not known", yet the reason
    // still follows cleanupRunsOnDevice.
    result.push_back({
        "cleanup",
        "Tidying up what you said",
        facts.cleanupEngineName.empty() ? std::string(notKnown) : facts.cleanupEngineName,
        std::string(facts.cleanupRunsOnDevice ? Texts::cleanupOnDevice : Texts::cleanupPrivateCloud),
    });

    if (facts.syncIsOn) {
        // The texts are string_view constants, which do not turn into std::string implicitly,
        // hence the explicit conversions.
        result.push_back({
            "sync",
            std::string(Texts::syncTitle),
            facts.syncDetail.empty() ? std::string("On") : facts.syncDetail,
            std::string(Texts::syncOnDetail),
        });
    } else {
        // syncDetail is ignored here, even if it is filled in.
        result.push_back({"sync", std::string(Texts::syncTitle), "Off", std::string(Texts::syncOffDetail)});
    }

    if (facts.learnsFromEdits) {
        result.push_back({
            "learning",
            "Learning from your fixes",
            "On",
            "When you correct a dictation the app looks at what changed and remembers the spelling. It happens on "
            "this device, after the dictation, and only on words you fixed yourself.",
        });
    } else {
        result.push_back({"learning", "Learning from your fixes", "Off",
                          "Corrections are not looked at. Nothing is remembered from them."});
    }

    // True for a known "off" as well; the inner test reads the value. When the setting is unknown
    // the row is left out rather than shown as "Not known".
    if (facts.startsAtLogin) {
        if (*facts.startsAtLogin)
            result.push_back({"login", "Starting at login", "On",
                              "Quillotte opens when you log in, so the key works straight away."});
        else
            result.push_back({"login", "Starting at login", "Off", "Quillotte starts only when you open it."});
    }

    return result;
}

} // namespace quillotte
