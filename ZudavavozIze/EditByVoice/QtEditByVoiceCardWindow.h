#pragma once

#include "Platform/Panel/OverlayWindowSystem.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceCardWindow.h"

#include <memory>

namespace quillotte {

// The card in a frameless tool window of its own that asks for no focus: on
// an X display, and on a Wayland session whose compositor has no layer
// shell. A compositor that gives it the focus anyway (sway does, with every
// new window) has it withdrawn at once, so the edit still lands in the
// field, and it is not shown again until the application starts anew.
// Where no compositor draws alpha, the window is cut to the card's outline,
// since its clear corners and margin would show black. Main thread; needs
// a QApplication.
class QtEditByVoiceCardWindow final : public EditByVoiceCardWindow {
public:
    // No window system: the X11 one.
    explicit QtEditByVoiceCardWindow(std::unique_ptr<EditByVoicePanelView> view,
                                     std::shared_ptr<platform::OverlayWindowSystem> windowSystem = nullptr);
    ~QtEditByVoiceCardWindow() override;

    EditByVoicePanelView& view() override { return *view_; }
    void place(QSize size, int bottomGap) override;
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;
    // Whether the compositor gave it the focus, and so it went for good.
    bool isWithdrawn() const { return withdrawn_; }
    // Whether the window is cut to the card's outline.
    bool isShaped() const { return shaped_; }

private:
    void withdrawIfFocused();
    void updateShape();

    std::unique_ptr<EditByVoicePanelView> view_;
    std::shared_ptr<platform::OverlayWindowSystem> windowSystem_;
    bool shaped_ = false;
    bool withdrawn_ = false;
};

} // namespace quillotte
