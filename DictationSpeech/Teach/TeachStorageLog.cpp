/*
 * Builds the callback that reports a moved takes file as one error line; it captures nothing, so
 * it depends on no object's lifetime.
 */
#include "DictationSpeech/Teach/TeachStorageLog.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

TeachStorage::MovedAsideObserver teachStorageLogger() {
    return [](const TeachStorage::MovedAside& moved) {
        platform::Logger("Teach").error("takes file %{public}s could not be read; moved it to %{public}s before saving",
                                        moved.from.string(), moved.to.string());
    };
}

} // namespace quillotte
