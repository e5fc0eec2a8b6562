/*
 * Types a text as key events, in chunks that keep characters whole. An insertion first checks that
 * it may type at all, then cuts the text, and before each chunk waits for the user's modifiers to
 * come up. Keyboard calls that may block run on the blocking executor, and the coroutine waits for
 * each one, so chunks go out in order. If the keymap needs restoring after the last chunk, that is
 * done before success is reported.
 */
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"
#include "DictationCore/Text/Utf8.h"
#include "ZudavavozIze/Insertion/HeldModifierWait.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Insertion/SecureInput.h"
#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

namespace quillotte {

// Fills each chunk greedily up to maximumUnits UTF-16 units. With a maximum of 3, "ab😀c" gives
// "ab" and "😀c": the emoji takes 2 units and no longer fits after "ab", while "c" just fills the
// second chunk.
std::vector<std::string> TypedUnicodeInserter::chunks(std::string_view text, std::size_t maximumUnits) {
    // Keys carry whole characters here: half a surrogate pair or a split cluster cannot be typed and would garble the
    // words.
    std::vector<std::string> result;
    std::string current;
    std::size_t currentUnits = 0;
    auto flush = [&] {
        // Skipping an empty chunk lets callers flush at any time without adding blank pieces.
        if (!current.empty()) result.push_back(std::move(current));
        current.clear();
        currentUnits = 0;
    };
    for (const ByteRange range : characterRanges(text)) {
        const std::string_view character = range.of(text);
        const std::size_t units = utf16Length(character);
        if (units > maximumUnits) {
            // One huge cluster (a long run of combining marks): by scalars.
            flush();
            std::size_t offset = 0;
            while (offset < character.size()) {
                std::size_t length = 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 scalar, so "€" (E2 82 AC) gives a
                // length of 3.
                while (offset + length < character.size() &&
                       (static_cast<unsigned char>(character[offset + length]) & 0xC0) == 0x80)
                    ++length;
                const std::string_view scalar = character.substr(offset, length);
                const std::size_t scalarUnits = utf16Length(scalar);
                // A single scalar above the maximum is not split further: it becomes a chunk of
                // its own that exceeds the limit.
                if (currentUnits + scalarUnits > maximumUnits) flush();
                current.append(scalar);
                currentUnits += scalarUnits;
                offset += length;
            }
            flush();
            continue;
        }
        if (currentUnits + units > maximumUnits) flush();
        current.append(character);
        currentUnits += units;
    }
    flush();
    return result;
}

Task<InsertionAvailability> TypedUnicodeInserter::availability() {
    co_await hop(work_);
    if (keys_.canPost()) co_return InsertionAvailability::available();
    co_return InsertionAvailability::unavailable(std::string(InsertionChain::postEventAccessNotGranted));
}

Task<tl::expected<void, InsertionError>> TypedUnicodeInserter::insert(std::string text) {
    co_await hop(work_);
    if (SecureInput::isEnabled())
        co_return tl::unexpected(
            InsertionError::blocked(BlockedInsertionReason::secureInputActive(SecureInput::ownerName())));
    // Linux has no secure keyboard entry that a password field turns on, so the field is checked here.
    if (gate_.focusedFieldIsPassword())
        co_return tl::unexpected(InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    // These checks all come before the first key, so a refusal here leaves nothing half typed.
    if (!keys_.canPost()) co_return tl::unexpected(InsertionError::failed("noEventSource"));

    const std::vector<std::string> pieces = chunks(text);
    if (pieces.size() > 1) {
        platform::KeyPoster* keys = &keys_;
        // Points into the coroutine frame, which keeps the text alive while the blocking call
        // runs.
        const std::string* whole = &text;
        auto prepare = [keys, whole](std::stop_token) { keys->prepareTyping(*whole); };
        co_await runBlocking(blocking_, prepare);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Every modifier changes typed keys (Shift is pressed only around
        // the characters that need it).
        const bool free = co_await waitUntilModifiersAreUp(keys_, 0, clock_, heldModifierLimit);
        // Also false when the caller is cancelled while a modifier is held, so the error below
        // covers that case too. With no modifier held, cancellation does not stop the typing.
        if (!free) {
            log_.error("a modifier key stays held, stopped typing (%{public}ld of %{public}ld chunks typed)",
                       static_cast<long>(i), static_cast<long>(pieces.size()));
            co_return tl::unexpected(InsertionError::failed("modifierHeld"));
        }
        platform::KeyPoster* keys = &keys_;
        const std::string* piece = &pieces[i];
        auto type = [keys, piece](std::stop_token) { return keys->typeText(*piece); };
        const bool typed = co_await runBlocking(blocking_, type);
        if (!typed) co_return tl::unexpected(InsertionError::failed("couldNotBuildEvent"));
        // The gap only separates chunks; none follows the last one.
        if (i + 1 < pieces.size()) {
            co_await sleepIgnoringCancellation(clock_, work_, chunkGap_);
        }
    }
    if (keys_.keymapNeedsRestore()) {
        co_await sleepIgnoringCancellation(clock_, work_, keymapRestoreDelay);
        // Waits for the target to have read the typed keys.
        auto restore = [keys = &keys_](std::stop_token) { keys->restoreKeymap(); };
        co_await runBlocking(blocking_, restore);
    }
    // Logs only the length, so the dictated words stay out of the log.
    log_.debug("typed %{public}ld UTF-16 units", static_cast<long>(utf16Length(text)));
    co_return tl::expected<void, InsertionError>{};
}

} // namespace quillotte
