#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "ZudavavozIze/Formatting/ToneOverrideSlot.h"

#include <functional>
#include <memory>

namespace quillotte {

// Keeps the session's clean-up engine a formatting wrapper over the
// composition root's engine: wraps it at install and again after every
// replacement of the root's engine. The root's own engine stays unwrapped.
// Main executor only; made with make() so the observation can hold it weakly.
class FormattingCleanupWiring : public std::enable_shared_from_this<FormattingCleanupWiring> {
public:
    using EngineField = Observable<std::shared_ptr<CleanupEngine>, Notify::byIdentity>;

    static std::shared_ptr<FormattingCleanupWiring> make(Executor& main, const EngineField& rootEngine,
                                                         std::shared_ptr<ToneOverrideSlot> slot,
                                                         std::function<void(std::shared_ptr<CleanupEngine>)> install);

    // Wraps the root's current engine and hands the wrapper to the session.
    void installFormattingCleanup();
    // One-shot observation of the root's engine that installs again and
    // observes again.
    void observeFormattingCleanup();

private:
    FormattingCleanupWiring(Executor& main, const EngineField& rootEngine, std::shared_ptr<ToneOverrideSlot> slot,
                            std::function<void(std::shared_ptr<CleanupEngine>)> install)
        : main_(main), rootEngine_(rootEngine), slot_(std::move(slot)), install_(std::move(install)) {}

    Executor& main_;
    const EngineField& rootEngine_;
    std::shared_ptr<ToneOverrideSlot> slot_;
    std::function<void(std::shared_ptr<CleanupEngine>)> install_;
};

} // namespace quillotte
