#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Settings/BackgroundWorkFacts.h"
#include "DictationData/Sync/SyncDecision.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// "What runs, and why": one row per thing the application keeps running on
// this computer, read from its present state each time it is built.
// Main thread.
class BackgroundWorkSection final : public QWidget {
public:
    struct Inputs {
        AppSettings* settings = nullptr;
        std::optional<SyncDecision> syncDecision;
        std::optional<bool> startsAtLogin;
        // Whether the model ledger records the Whisper model of the chosen
        // folder as built for this system; none when no folder is set. Asked
        // only while the Whisper engine is the stored one.
        std::function<std::optional<bool>()> speechModelIsBuilt;
        // The chosen model's file is not in place: the rules clean up.
        bool cleanupModelIsMissing = false;
        // When sync last finished a copy, and how its time of day is written.
        std::optional<Date> lastSyncSuccess;
        TimeZone timeZone = TimeZone::current();
        std::string locale;
    };
    explicit BackgroundWorkSection(const Inputs& inputs, QWidget* parent = nullptr);

    // The facts as this desktop has them: the private cloud is never offered,
    // so clean-up runs on the computer whenever a model runs at all; the
    // clean-up named is the one that runs, the rules when the model is missing.
    static BackgroundWorkFacts facts(const Inputs& inputs);
};

} // namespace quillotte
