/*
 * Polls the key poster until every modifier still held is an allowed one, giving up at a deadline
 * or on cancellation.
 */
#include "ZudavavozIze/Insertion/HeldModifierWait.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"

namespace quillotte {

Task<bool> waitUntilModifiersAreUp(platform::KeyPoster& keys, std::uint32_t allowed, ContinuousClock& clock,
                                   Duration limit) {
    const Instant deadline = clock.now() + limit;
    while (true) {
        // Checked before the deadline and cancellation, so even a zero limit gets one look.
        if (keys.heldModifiers().except(allowed).none()) co_return true;
        if (!(clock.now() < deadline)) co_return false;
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(10));
        if (!slept || isCancelled()) co_return false;
    }
}

} // namespace quillotte
