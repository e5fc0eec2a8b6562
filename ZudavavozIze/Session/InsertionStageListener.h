#pragma once

#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "ZudavavozIze/Session/SessionStageHost.h"

#include <optional>
#include <string>

namespace quillotte {

// What the insertion stage asks of and reports to the coordinator.
class InsertionStageListener : public virtual SessionStageHost {
public:
    virtual const PreviousDictationMemory& previousDictation() const = 0;
    // None: the previous dictation is not joined onto.
    virtual PreviousDictationField* previousDictationField() const = 0;
    // The session's words were delivered by `method`; `replaced` is the text
    // before the caret that joining them took the place of.
    virtual void delivered(const std::string& text, InsertionStrategy method, std::optional<std::string> replaced) = 0;
};

} // namespace quillotte
