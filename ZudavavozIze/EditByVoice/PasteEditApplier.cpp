#include "ZudavavozIze/EditByVoice/PasteEditApplier.h"

#include "DictationCore/Concurrency/Hop.h"
#include "ZudavavozIze/Insertion/HeldModifierWait.h"
#include "ZudavavozIze/Insertion/KeyboardLayout.h"
#include "ZudavavozIze/Insertion/SecureInput.h"

#include <vector>

namespace quillotte {

namespace {

// Posts the keys in order; a key left down is let up again on failure, so no
// modifier stays stuck down for the user's next keystrokes.
bool postSequence(platform::KeyPoster& keys, const std::vector<std::pair<unsigned, bool>>& sequence) {
    std::vector<unsigned> held;
    for (const auto& [key, down] : sequence) {
        if (!keys.post(key, down)) {
            for (auto it = held.rbegin(); it != held.rend(); ++it) (void)keys.post(*it, false);
            return false;
        }
        if (down) held.push_back(key);
        else std::erase(held, key);
    }
    return true;
}

} // namespace

Task<tl::expected<void, InsertionError>> PasteEditApplier::paste(std::string text) {
    const tl::expected<void, InsertionError> pasted = co_await s_.inserter->insert(text);
    // The failure says the replacement is on the clipboard; a paste that failed before it got there would make
    // that untrue and lose the words, so they are copied there.
    if (pasted || pasted.error().is<InsertionError::Blocked>() || !s_.clipboard) co_return pasted;
    (void)co_await s_.clipboard->insert(std::move(text));
    co_return pasted;
}

Task<tl::expected<void, InsertionError>> PasteEditApplier::deleteSelection() {
    co_await hop(s_.work);
    const auto notPosted = tl::unexpected(InsertionError::failed("deleteNotPosted"));
    if (!s_.keys.canPost() || SecureInput::isEnabled()) co_return notPosted;
    const std::optional<unsigned> backspace = s_.keys.keyCode(platform::NamedKey::backspace);
    if (!backspace) co_return notPosted;
    // XTest cannot post a key with its modifier flags cleared: a Backspace is posted once no modifier is held.
    const bool free = co_await waitUntilModifiersAreUp(s_.keys, 0, s_.clock, heldModifierLimit);
    if (!free || !postSequence(s_.keys, {{*backspace, true}, {*backspace, false}})) co_return notPosted;
    co_return tl::expected<void, InsertionError>{};
}

Task<bool> PasteEditApplier::undoLastEdit() {
    co_await hop(s_.work);
    // Without the right to post, the Control-Z would not go out; answering
    // true would report an undo that never happened as done.
    if (!s_.keys.canPost()) co_return false;
    const std::optional<unsigned> z = KeyboardLayout::keyCode(s_.keys, "z");
    if (!z || SecureInput::isEnabled()) co_return false;
    // Undo is Control-Z on this desktop, where the Mac has Command-Z.
    const std::optional<unsigned> control = s_.keys.keyCode(platform::NamedKey::leftControl);
    if (!control) co_return false;
    // XTest adds to the modifiers held: a Control-Z goes out once no other modifier is down.
    const bool free =
        co_await waitUntilModifiersAreUp(s_.keys, platform::HeldModifiers::control, s_.clock, heldModifierLimit);
    if (!free) co_return false;
    co_return postSequence(s_.keys, {{*control, true}, {*z, true}, {*z, false}, {*control, false}});
}

} // namespace quillotte
