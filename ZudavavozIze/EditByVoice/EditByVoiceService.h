#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Hotkey/HotkeyMonitorError.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationUI/EditByVoice/EditByVoiceMeter.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/EditByVoice/CaptureInstructionListener.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceController.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceMonitor.h"
#include "ZudavavozIze/EditByVoice/EditByVoicePanelController.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quillotte {

class AppSettings;
class DictationSessionCoordinator;

// The entry of edit by voice: owns the chord monitor, the listener, the
// controller and the panel, keeps the chord watched while the feature is on,
// and hands the chord's edges to the controller one at a time. While an edit
// is under way dictation is paused (and a pause the user had set stays).
// Lives until the process ends. Main executor only.
class EditByVoiceService final : public std::enable_shared_from_this<EditByVoiceService> {
public:
    struct Dependencies {
        AppSettings& settings;
        MainExecutor& main;
        ContinuousClock& clock;
        std::weak_ptr<DictationSessionCoordinator> coordinator;
        std::shared_ptr<EditByVoiceController> controller;
        std::shared_ptr<CaptureInstructionListener> listener;
        std::shared_ptr<EditByVoiceMonitor> monitor;
        std::shared_ptr<EditByVoiceMeter> meter;
        // None without a display.
        std::shared_ptr<EditByVoicePanelController> panel;
        // Learns a spoken replacement (what was selected, what was said),
        // writing it into the history row it was made in, if any; none:
        // nothing learns it.
        std::function<void(std::string heard, std::string meant, std::optional<Uuid> historyRow)> learnCorrection;
        // The words of the personal dictionary; none: no words.
        std::function<Task<std::set<std::string>>()> dictionaryWords;
    };

    // A chord that cannot be watched is tried again restartDelay later, at
    // most restartLimit times over the process's life; every failure is
    // logged.
    static constexpr int restartLimit = 12;
    static constexpr Duration restartDelay = seconds(5);

    static std::shared_ptr<EditByVoiceService> make(Dependencies dependencies);

    // The one service of the process, once the delegate has made it.
    static std::shared_ptr<EditByVoiceService>& current();

    void start();
    void stop();
    void applySettings();
    void resumeIfEnabled();

    // Why the chord is not watched; none while it is.
    Observable<std::optional<HotkeyMonitorAvailability>> problem;

    // The stored chord, or fn+shift when it does not parse.
    static TriggerDescriptor chordOf(const AppSettings& settings);

    const std::shared_ptr<EditByVoiceController>& controller() const { return d_.controller; }
    bool isRunningForTesting() const { return running_; }
    int startsLeftForTesting() const { return startsLeft_; }

    // Use make(); public for makeMainConfined.
    explicit EditByVoiceService(Dependencies d);

private:
    using Weak = std::weak_ptr<EditByVoiceService>;

    void installHooks();
    void setSessionActive(bool active);
    void chordTapFailed(const HotkeyMonitorError& error, std::optional<std::string> reason);
    void scheduleRetry();

    static Task<void> edgeLoop(Weak weak, AsyncStream<EditByVoiceMonitor::Edge> edges);
    static Task<void> startMonitor(Weak weak, std::shared_ptr<EditByVoiceMonitor> monitor);
    static Task<void> retryLater(Weak weak, ContinuousClock* clock);

    Dependencies d_;
    TaskField<void> edgeTask_;
    TaskField<void> retryTask_;
    bool running_ = false;
    int startsLeft_ = restartLimit;
    bool pausedByChord_ = false;
    platform::Logger log_{"EditByVoice"};
};

// After the machine woke up.
void resumeEditByVoiceAfterWake();

} // namespace quillotte
