#pragma once

#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "ZudavavozIze/Session/SessionStageHost.h"

#include <memory>

namespace quillotte {

// What the clean-up stage asks of the coordinator.
class CleanupStageListener : public virtual SessionStageHost {
public:
    // The engine in use now.
    virtual const std::shared_ptr<CleanupEngine>& cleanupEngine() const = 0;
    virtual const PreviousDictationMemory& previousDictation() const = 0;
};

} // namespace quillotte
