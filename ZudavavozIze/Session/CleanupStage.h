#pragma once

#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/CaretContextReading.h"
#include "ZudavavozIze/Session/CleanupStageListener.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The clean-up of the final transcript: the text before the caret, read
// ahead while the trigger is held where it can be, then the clean-up engine
// within its time limit, whose text goes on only with every snippet token
// still in it. Owned by the coordinator; its tasks hold it through the
// handle given to attach(), which keeps the owner alive while they run.
// Main executor only.
class CleanupStage {
public:
    struct Collaborators {
        MainExecutor& main;
        ContinuousClock* continuousClock;
        AppSettings& settings;
        std::shared_ptr<FrontmostApplicationProviding> frontmost;
        std::shared_ptr<CaretContextReading> caretContext;
    };

    CleanupStage(Collaborators collaborators, CleanupStageListener& listener);
    CleanupStage(const CleanupStage&) = delete;
    CleanupStage& operator=(const CleanupStage&) = delete;
    void attach(std::weak_ptr<CleanupStage> self) { self_ = std::move(self); }

    // What the clean-up of the session is told; the defaults of the settings
    // without a session.
    static CleanupContext contextFor(const std::optional<ActiveSession>& session, const AppSettings& settings);
    // Starts reading the text before the caret while the trigger is still
    // held, so that the clean-up after key-up need not wait for it.
    void readCaretContextAhead(std::uint64_t session);
    void forgetCaretContextAhead() { caretContextAhead_.reset(); }
    // The stage's body, for the coordinator to run as its stage task.
    Task<void> cleanUp(StageTicket stage, std::string transcript) {
        return runCleanup(self_, stage, std::move(transcript));
    }

private:
    using Weak = std::weak_ptr<CleanupStage>;

    // The per-application insertion override of the table in the settings.
    std::optional<InsertionStrategy> insertionOverrideFor(const std::string& bundleIdentifier) const;
    static Task<void> runCleanup(Weak weak, StageTicket stage, std::string transcript);

    MainExecutor& main_;
    ContinuousClock* continuousClock_;
    AppSettings& settings_;
    const std::shared_ptr<FrontmostApplicationProviding> frontmost_;
    const std::shared_ptr<CaretContextReading> caretContext_;
    CleanupStageListener& listener_;
    Weak self_;
    const platform::Logger log_{"Coordinator"};

    // The reading begun during the capture, with what it was asked with; the
    // clean-up takes it only when the same question still holds.
    struct CaretContextAhead {
        std::uint64_t session = 0;
        std::string bundleIdentifier;
        bool readingForbidden = false;
        std::optional<InsertionStrategy> insertionOverride;
        TaskHandle<std::optional<std::string>> reading;
    };
    std::optional<CaretContextAhead> caretContextAhead_;
};

} // namespace quillotte
