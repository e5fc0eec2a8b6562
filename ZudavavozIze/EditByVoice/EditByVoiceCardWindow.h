#pragma once

#include <QSize>

namespace quillotte {

class EditByVoicePanelView;

// Where the edit-by-voice card is shown: above the other windows, centred
// near the bottom of the primary screen, and never with the keyboard focus,
// so that the keys of the edit reach the application whose text is edited.
// Owns the card's view. Main thread.
class EditByVoiceCardWindow {
public:
    virtual ~EditByVoiceCardWindow() = default;
    virtual EditByVoicePanelView& view() = 0;
    // The card's size; it is kept centred, `bottomGap` above the bottom of
    // the primary screen's usable area.
    virtual void place(QSize size, int bottomGap) = 0;
    // Shows the card without activating anything.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isOrderedIn() const = 0;
};

} // namespace quillotte
