#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"

#include "DictationCore/Concurrency/Hop.h"
#include "ZudavavozIze/Insertion/SecureInput.h"
#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

namespace quillotte {

using platform::NamedKey;

std::unique_ptr<platform::FocusedTextField> SystemPreviousDictationField::field() const {
    auto focused = s_.gate.focusedField();
    if (!focused || focused->role() == platform::FieldRole::password) return nullptr;
    return focused;
}

std::optional<FieldRange> SystemPreviousDictationField::selectedRange() {
    const auto f = field();
    if (!f) return std::nullopt;
    const auto range = f->selectedRange();
    // A negative offset is AT-SPI's "not known", not a place in the text.
    if (!range || range->location < 0 || range->length < 0) return std::nullopt;
    return FieldRange{range->location, range->length};
}

std::optional<std::string> SystemPreviousDictationField::text(FieldRange range) {
    const auto f = field();
    if (!f) return std::nullopt;
    return f->text({range.location, range.length});
}

bool SystemPreviousDictationField::select(FieldRange range) {
    const auto f = field();
    if (!f) return false;
    const platform::TextRange wanted{range.location, range.length};
    // A field that clamps or ignores the range reads back another one.
    return f->select(wanted) && f->selectedRange() == wanted;
}

bool SystemPreviousDictationField::canPost() { return s_.keys.canPost() && !SecureInput::isEnabled(); }

bool SystemPreviousDictationField::tap(NamedKey key) {
    const auto code = s_.keys.keyCode(key);
    if (!code || !s_.keys.post(*code, true)) return false;
    return s_.keys.post(*code, false);
}

Task<bool> SystemPreviousDictationField::selectBackward(long count) {
    co_await hop(s_.main);
    if (count <= 0 || !canPost()) co_return false;
    const auto shift = s_.keys.keyCode(NamedKey::leftShift);
    if (!shift || !s_.keys.post(*shift, true)) co_return false;
    bool ok = true;
    for (long i = 0; ok && i < count; ++i) ok = tap(NamedKey::leftArrow);
    // Shift is let go even when an arrow failed: stopping there would leave
    // it held down in the user's session.
    ok = s_.keys.post(*shift, false) && ok;
    if (!ok) co_return false;
    co_await sleepIgnoringCancellation(s_.clock, s_.main, keySettle_);
    co_return true;
}

Task<std::optional<std::string>> SystemPreviousDictationField::readSelection() {
    co_await hop(s_.main);
    const std::optional<SelectedText> selected = co_await s_.reader.readSelection();
    if (!selected) co_return std::nullopt;
    co_return selected->text;
}

Task<void> SystemPreviousDictationField::settle() {
    co_await hop(s_.main);
    if (!canPost()) co_return;
    // Whatever part of the press went out is given its time to land.
    (void)tap(NamedKey::rightArrow);
    co_await sleepIgnoringCancellation(s_.clock, s_.main, keySettle_);
}

Task<bool> SystemPreviousDictationField::insert(std::string text) {
    co_await hop(s_.main);
    const bool inserted = co_await insert_(std::move(text));
    co_return inserted;
}

Task<bool> SystemPreviousDictationField::deleteSelection() {
    co_await hop(s_.main);
    if (!canPost() || !tap(NamedKey::backspace)) co_return false;
    co_await sleepIgnoringCancellation(s_.clock, s_.main, keySettle_);
    co_return true;
}

} // namespace quillotte
