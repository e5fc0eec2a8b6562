#pragma once

#include "DictationCore/Insertion/InsertionStrategy.h"

#include <optional>
#include <string>

namespace quillotte {

// A feature that follows what a dictation did. Every call comes on the main
// executor and does nothing unless overridden; an observer holds the
// coordinator weakly, if at all.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // The words went into the field (or onto the pasteboard) of that
    // application.
    virtual void wordsLanded(const std::string& /*text*/, InsertionStrategy /*strategy*/,
                             const std::optional<std::string>& /*bundleIdentifier*/) {}
    // A spoken command is about to change the text of the previous dictation.
    virtual void willRunStandaloneCommand() {}
    // A command took back a replacement the dictionary had made.
    virtual void replacementUndone(const std::string& /*original*/, const std::string& /*changed*/) {}
};

} // namespace quillotte
