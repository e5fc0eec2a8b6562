#pragma once

#include "Platform/Pasteboard/PasteboardItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// The desktop's clipboard (X11's CLIPBOARD selection) and the PRIMARY
// selection (what is highlighted in any application; written only to paste
// into the terminals that paste it). Touch only on
// the main executor: the backend serves other applications' requests for
// our content from the main event loop.
class Pasteboard {
public:
    // The plain-text format; text written in it is also offered as
    // UTF8_STRING and the other text targets X11 clients ask for.
    static constexpr std::string_view plainTextType = "text/plain;charset=utf-8";

    virtual ~Pasteboard() = default;

    // Grows whenever the clipboard's content changes, whoever changed it.
    // Only differences mean anything.
    virtual std::int64_t changeCount() = 0;
    // What the clipboard holds now: no item when nobody owns it, else one.
    virtual std::vector<PasteboardItem> items() = 0;
    // The clipboard's plain text; none when it holds no text.
    virtual std::optional<std::string> string() = 0;
    // Empties the clipboard.
    virtual void clearContents() = 0;
    // Replaces the content with the items (X11 holds one: the first is
    // written). False when the clipboard refused them.
    [[nodiscard]] virtual bool writeItems(const std::vector<PasteboardItem>& items) = 0;
    // How many times other applications have fetched what we wrote last (a
    // paste asks for one format, seldom more); 0 once the clipboard is no
    // longer ours. Our own reads do not count.
    virtual std::int64_t fetchCount() = 0;
    // How many of those fetches came from the application that has the
    // keyboard focus asking for the content itself: a paste. A clipboard
    // manager's read, or any from an application in the background, is a
    // fetch and no paste; asking which formats there are is neither. A
    // backend that cannot tell who asks counts every fetch.
    virtual std::int64_t pasteCount() { return fetchCount(); }
    // The PRIMARY selection's text; none when nothing is highlighted.
    virtual std::optional<std::string> primarySelectionText() = 0;
    // Makes the PRIMARY selection ours, holding the text. False when it was
    // refused or the desktop has none for us.
    [[nodiscard]] virtual bool writePrimarySelection(const std::string& text) {
        (void)text;
        return false;
    }
    // How many times other applications have fetched the PRIMARY selection
    // we wrote last; 0 once it is no longer ours. Our own reads do not count.
    virtual std::int64_t primarySelectionFetchCount() { return 0; }
    // While the PRIMARY selection is still the one we wrote last: holds
    // `text` instead (what was highlighted before), or is given up with none.
    virtual void replaceOwnPrimarySelection(const std::optional<std::string>& text) { (void)text; }

    // Calls `observer` after every event that may move the counts above: a
    // change of the clipboard's content (ours or another owner's), a fetch
    // of what we wrote served, a request of the application in front. It is
    // called on whichever thread the backend learns of the event, so it only
    // hands the news on (a stream's yield). Any thread.
    std::uint64_t addActivityObserver(std::function<void()> observer) {
        std::lock_guard lock(observersMutex_);
        const std::uint64_t id = ++lastObserver_;
        observers_.emplace(id, std::move(observer));
        return id;
    }
    // After it returns the observer is not called again. Any thread.
    void removeActivityObserver(std::uint64_t id) {
        std::lock_guard lock(observersMutex_);
        observers_.erase(id);
    }

protected:
    // For the backends, after each such event.
    void reportActivity() {
        std::lock_guard lock(observersMutex_);
        for (const auto& [id, observer] : observers_) observer();
    }

private:
    std::mutex observersMutex_;
    std::map<std::uint64_t, std::function<void()>> observers_;
    std::uint64_t lastObserver_ = 0;
};

} // namespace quillotte::platform
