#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Types the text into whatever has the keyboard focus, a few characters at
// a time, as key events that carry the characters themselves: no clipboard
// and no particular layout involved (characters the layout lacks go through
// a spare key, see XTestKeyPoster). Secure keyboard entry does not exist on
// Linux, so the inserter refuses a focused password field itself. Chunks are
// cut at character boundaries, so no emoji or accented letter is ever split
// between two of them. Runs on `work`; each chunk is typed on `blocking`
// (typing a character the layout lacks waits for the target to see the
// remapped key); pauses `chunkGap` between chunks on the continuous clock
// (the pause ignores cancellation).
class TypedUnicodeInserter final : public TextInserter {
public:
    static constexpr std::size_t maximumChunkUnits = 20;
    // How long keys remapped for characters the layout lacks stay mapped
    // after the text, so that a busy target still reads them.
    static constexpr Duration keymapRestoreDelay = milliseconds(250);

    TypedUnicodeInserter(platform::KeyPoster& keys, AccessibilityGate gate, Executor& work, BlockingPool& blocking,
                         ContinuousClock& clock, Duration chunkGap = milliseconds(4),
                         InsertionStrategy strategy = InsertionStrategy::typedUnicode)
        : keys_(keys), gate_(gate), work_(work), blocking_(blocking), clock_(clock), chunkGap_(chunkGap),
          strategy_(strategy) {}

    InsertionStrategy strategy() const override { return strategy_; }
    // unavailable("postEventAccessNotGranted") when keys cannot be posted.
    Task<InsertionAvailability> availability() override;
    // Errors: blocked(secureTextField) for a focused password field;
    // failed("noEventSource") when keys cannot be posted at all;
    // failed("modifierHeld") when a modifier key stays held (the user's
    // or anyone's) for longer than heldModifierLimit before a chunk;
    // failed("couldNotBuildEvent") when a chunk could not be typed (in both
    // cases the chunks before it stay typed).
    Task<tl::expected<void, InsertionError>> insert(std::string text) override;

    // The text cut into chunks of at most `maximumUnits` UTF-16 units, each
    // ending at a character boundary. A single character longer than that
    // is cut between its scalars (never inside a surrogate pair).
    static std::vector<std::string> chunks(std::string_view text, std::size_t maximumUnits = maximumChunkUnits);

private:
    platform::KeyPoster& keys_;
    AccessibilityGate gate_;
    Executor& work_;
    BlockingPool& blocking_;
    ContinuousClock& clock_;
    Duration chunkGap_;
    InsertionStrategy strategy_;
    platform::Logger log_{"TypedUnicodeInserter"};
};

} // namespace quillotte
