#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "Platform/Accessibility/AccessibilityElement.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/Workspace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The one watcher of the user's own edits after an insertion: it watches the
// field that received the text for up to two minutes, reads the text around
// the insertion 0.75 s after the user's last change and once more when the
// watch ends, and publishes each learnable difference (a removed filler, a
// split or joined word, a fixed misrecognition) as a CorrectionEvent.
// Password fields are never watched and nothing of the text is logged.
//
// Main executor only. The reads of the other application run on the
// blocking pool (libatspi itself on its own thread), so a slow application
// never holds up the main thread; their results come back to the main
// executor and are dropped when the watch they belong to has ended.
class EditObserver final : public std::enable_shared_from_this<EditObserver> {
public:
    struct Services {
        AppSettings& settings;
        MainExecutor& main;
        ContinuousClock& clock;
        const WallClock& wallClock;
        BlockingPool& blocking;
        std::shared_ptr<platform::Accessibility> accessibility;
        std::shared_ptr<platform::KeyboardAccess> keyboard;
        std::shared_ptr<platform::Workspace> workspace;
        std::shared_ptr<CorrectionEventBus> bus;
    };

    static std::shared_ptr<EditObserver> make(Services services);
    ~EditObserver();
    EditObserver(const EditObserver&) = delete;
    EditObserver& operator=(const EditObserver&) = delete;

    // Ends a running watch (publishing what it saw), then watches the
    // focused field of `bundleIdentifier`'s application, which must still be
    // in front, for the text just inserted at its caret. Every reason not to
    // watch leaves the observer idle.
    void start(std::string insertedText, std::optional<std::string> bundleIdentifier);
    // Ends the watch, first publishing the edits seen; harmless when idle.
    void stop();

    bool isWatching() const { return watch_ != nullptr; }
    // A watch is being set up (its reads of the field are running).
    bool isStartingForTesting() const { return starting_; }
    // The watch has read a text that differs from the one it started with.
    bool hasSeenEditForTesting() const { return latest_.has_value(); }
    const Uuid& sessionIdentifier() const { return sessionIdentifier_; }

private:
    struct Watch;
    struct Setup;
    struct Snapshot;

    explicit EditObserver(Services services);
    void handleNotification(std::uint64_t generation, platform::AccessibilityNotification notification);
    void adopt(std::uint64_t generation, std::optional<Setup> setup);
    void refreshLatest();
    void publishEdits();

    static Task<void> setUp(std::weak_ptr<EditObserver> weak, std::uint64_t generation, std::int32_t pid,
                            std::string insertedText, std::string bundleIdentifier);
    static Task<void> settle(std::weak_ptr<EditObserver> weak, ContinuousClock* clock);
    static Task<void> expire(std::weak_ptr<EditObserver> weak, ContinuousClock* clock);
    static Task<void> refresh(std::weak_ptr<EditObserver> weak, std::uint64_t generation,
                              std::shared_ptr<Watch> watch, BlockingPool* blocking);
    static Task<void> publish(Snapshot snapshot);

    Services s_;
    platform::Logger log_{"EditWatcher"};
    std::shared_ptr<Watch> watch_;
    Uuid sessionIdentifier_ = Uuid::random();
    std::string bundleIdentifier_;
    std::string baseline_;
    std::optional<std::string> latest_;
    std::int64_t anchor_ = 0;
    std::int64_t insertedLength_ = 0;
    std::optional<TaskHandle<void>> debounceTask_;
    std::optional<TaskHandle<void>> expiryTask_;
    // Counts starts and stops: work begun for an older watch is dropped.
    std::uint64_t generation_ = 0;
    bool starting_ = false;
};

} // namespace quillotte
