#pragma once

#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Session/SessionEvent.h"

#include <optional>
#include <string>

namespace quillotte {

class DictationSessionCoordinator;

// For tests of what follows the session: puts a coordinator into a state
// without the capture and the timers that lead there in use.
class SessionMachineSeam {
public:
    static void apply(DictationSessionCoordinator& coordinator, const SessionEvent& event);
    static void fail(DictationSessionCoordinator& coordinator, const SessionError& error);
    // Tells the coordinator's onWordsLanded that words went in, as an insertion does.
    static void landWords(DictationSessionCoordinator& coordinator, const std::string& text, InsertionStrategy strategy,
                          const std::optional<std::string>& bundleIdentifier);
};

} // namespace quillotte
