/*
 * Finds the text selected in the frontmost application by trying several sources in turn; the
 * first that yields non-empty text ends the search. Refusals come before any source is asked, and
 * the steps that leave the clipboard alone run before the two that use it. Both copy steps follow
 * one pattern: note the clipboard's change count, take a snapshot, trigger the copy, poll for
 * another count, then restore. The snapshot has to precede the trigger, or it would hold the
 * copied selection instead of the user's clipboard.
 */
#include "ZudavavozIze/Selection/SystemSelectionReader.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/Graphemes.h"
#include "ZudavavozIze/Insertion/KeyboardLayout.h"
#include "ZudavavozIze/Insertion/PasteboardSnapshot.h"
#include "ZudavavozIze/Insertion/SecureInput.h"
#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

#include <set>

namespace quillotte {

// The match is exact and case-sensitive. The transparent comparator lets the set be searched with
// a string_view, without building a std::string.
bool SystemSelectionReader::isBrowser(std::string_view id) {
    // The two browsers whose selection is read by script, under the
    // identifiers they carry on Linux too.
    static const std::set<std::string, std::less<>> browsers{"com.apple.Safari", "com.google.Chrome", "google-chrome",
                                                             "com.google.Chrome.desktop"};
    return browsers.contains(id);
}

Task<std::optional<SelectedText>> SystemSelectionReader::readSelection() {
    co_await hop(s_.main);
    const std::optional<platform::RunningApplication> frontmost = s_.workspace.frontmostApplication();
    // Without a frontmost application both the identifier and the process are none: the browser
    // step is skipped and the menu step returns at once.
    const std::optional<std::string> id = frontmost ? frontmost->applicationIdentifier : std::nullopt;
    if (InsertionDenyList::contains(id)) {
        log_.debug("refusing to read a selection: this app is on the insertion deny list");
        co_return std::nullopt;
    }
    if (s_.gate.focusedFieldIsPassword()) {
        log_.debug("refusing to read a selection: the focused field is a password field");
        co_return std::nullopt;
    }

    // AT-SPI gives a selection as a range of the field's text, not as a string.
    if (const auto field = s_.gate.focusedField(); field && field->role() != platform::FieldRole::password) {
        const auto range = field->selectedRange();
        // A bare caret is a range of length 0. It falls through to the other sources instead of
        // ending the search.
        if (range && range->length > 0) {
            const std::optional<std::string> text = field->text(*range);
            if (text && !text->empty()) {
                // The field's value is only surrounding context. When it can't be read, the
                // selection is still returned, with an empty context.
                const std::optional<std::string> value = field->value();
                co_return SelectedText{*text, id, SelectionSource::accessibility,
                                       value ? characterPrefix(*value, 400) : std::string()};
            }
        }
    }

    // No browser here runs a page script for another program; what it has
    // selected it offers as the primary selection.
    if (id && isBrowser(*id)) {
        const std::optional<std::string> primary = s_.pasteboard.primarySelectionText();
        if (primary && !primary->empty()) co_return SelectedText{*primary, id, SelectionSource::appleScript, ""};
    }

    const std::optional<std::int32_t> pid = frontmost ? frontmost->processIdentifier : std::nullopt;
    // No text or empty text moves on to the key press. If neither copy changes the clipboard, both
    // waits run out, so with the default 400 ms a fruitless search takes about 800 ms.
    const std::optional<std::string> menuCopied = co_await editMenuCopy(pid);
    if (menuCopied && !menuCopied->empty())
        co_return SelectedText{*menuCopied, id, SelectionSource::editCopyMenu, ""};

    const std::optional<std::string> copied = co_await copySelectionFallback(id);
    if (copied && !copied->empty()) co_return SelectedText{*copied, id, SelectionSource::commandC, ""};
    log_.debug("no selection found");
    co_return std::nullopt;
}

// The text is none both when time runs out and when the changed clipboard holds no string. The
// count tells the two apart: it equals `noted` only after a timeout.
Task<SystemSelectionReader::Change> SystemSelectionReader::waitForPasteboardChange(std::int64_t noted) {
    const Instant deadline = s_.clock.now() + copySettleTimeout_;
    while (s_.clock.now() < deadline) {
        const std::int64_t count = s_.pasteboard.changeCount();
        if (count != noted) co_return Change{s_.pasteboard.string(), count};
        // Cancelling the caller does not cut this wait short, so the copy steps still reach their
        // restore.
        co_await sleepIgnoringCancellation(s_.clock, s_.main, milliseconds(5));
    }
    co_return Change{std::nullopt, noted};
}

// Must be called on the main executor, since it makes no hop of its own; readSelection has by then
// hopped and made its refusals.
Task<std::optional<std::string>> SystemSelectionReader::editMenuCopy(std::optional<std::int32_t> processIdentifier) {
    if (!processIdentifier || !s_.gate.isGranted()) co_return std::nullopt;
    const std::int64_t noted = s_.pasteboard.changeCount();
    const PasteboardSnapshot snapshot = snapshotPasteboard(s_.pasteboard);
    // Refused or not found: the clipboard was not touched.
    if (!s_.gate.pressMenuItem(*processIdentifier, "Edit", "Copy")) co_return std::nullopt;
    const Change change = co_await waitForPasteboardChange(noted);
    // Runs after a timeout too, and then passes the count noted before the copy.
    restorePasteboard(snapshot, s_.pasteboard, change.count);
    co_return change.text;
}

Task<std::optional<std::string>> SystemSelectionReader::copySelectionFallback(std::optional<std::string> bundleIdentifier) {
    co_await hop(s_.main);
    if (InsertionDenyList::contains(bundleIdentifier)) co_return std::nullopt;
    // The field is checked again because this method can be called directly, and because the focus
    // may have moved while the menu step was waiting.
    if (s_.gate.focusedFieldIsPassword()) {
        log_.debug("cannot copy: the focused field is a password field");
        co_return std::nullopt;
    }
    if (!s_.keys.canPost()) {
        log_.debug("cannot copy: no post event access");
        co_return std::nullopt;
    }
    if (SecureInput::isEnabled()) {
        log_.debug("cannot copy: secure input is on");
        co_return std::nullopt;
    }
    // Linux's copy shortcut is Control-C; Command-C is the Mac's.
    const std::optional<unsigned> c = KeyboardLayout::keyCode(s_.keys, "c");
    const std::optional<unsigned> control = s_.keys.keyCode(platform::NamedKey::leftControl);
    // Both key codes are resolved before anything is posted, so a missing one leaves the keyboard
    // untouched.
    if (!c || !control) co_return std::nullopt;
    const std::int64_t noted = s_.pasteboard.changeCount();
    const PasteboardSnapshot snapshot = snapshotPasteboard(s_.pasteboard);
    // The chain stops at the first event that fails, so C is never pressed without Control having
    // been posted.
    const bool pressed = s_.keys.post(*control, true) && s_.keys.post(*c, true) && s_.keys.post(*c, false);
    // Control is let go even when an earlier event failed: stopping there
    // would leave the modifier held down in the user's session.
    const bool released = s_.keys.post(*control, false);
    if (!pressed || !released) co_return std::nullopt;
    const Change change = co_await waitForPasteboardChange(noted);
    restorePasteboard(snapshot, s_.pasteboard, change.count);
    co_return change.text;
}

} // namespace quillotte
