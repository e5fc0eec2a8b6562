#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <memory>

namespace quillotte::platform {

// The clipboard through QClipboard (X11's CLIPBOARD and PRIMARY selections
// on xcb). Touch only on the GUI thread, which must run Qt's event loop:
// other applications' requests for our content are served there, and the
// change count grows when Qt reports a change (of ours at once, of another
// owner's when the X server tells, which needs the loop too).
//
// Formats are MIME types. Plain text is written through QMimeData::setText
// so that X11 clients asking for UTF8_STRING, STRING or TEXT get it; other
// formats go as raw bytes under their own names. Content we write counts
// the requests Qt serves from it (QMimeData::retrieveData), apart from our
// own reads. On X11 the X server names the window that asks, which tells
// the paste of the application in front from a clipboard manager's read.
//
// On Wayland an ordinary client's clipboard is taken only from the window
// with the keyboard focus: the compositor cancels a selection set by any
// other client at once (mutter does), while Qt reports it as ours until the
// cancellation is read. A write while no window of ours has the focus
// therefore fails and leaves the clipboard alone.
class QtPasteboard final : public Pasteboard {
public:
    // Needs a QGuiApplication.
    QtPasteboard();
    ~QtPasteboard() override;

    std::int64_t changeCount() override;
    std::vector<PasteboardItem> items() override;
    std::optional<std::string> string() override;
    void clearContents() override;
    [[nodiscard]] bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::int64_t fetchCount() override;
    // On X11 the requests of the application in front; elsewhere every fetch.
    std::int64_t pasteCount() override;
    std::optional<std::string> primarySelectionText() override;
    [[nodiscard]] bool writePrimarySelection(const std::string& text) override;
    std::int64_t primarySelectionFetchCount() override;
    void replaceOwnPrimarySelection(const std::optional<std::string>& text) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
