#pragma once

#include "DictationUI/Shell/MainWindowView.h"
#include "Platform/Log/Logger.h"
#include "Platform/Panel/PanelWindowServices.h"
#include "ZudavavozIze/Panel/PanelPlacement.h"
#include "ZudavavozIze/Panel/PanelPresentation.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QVariantAnimation;
class QWidget;

namespace quillotte {

class PanelBackdropView;
class PanelScaleEffect;

// The panel that drops from the tray icon: a backdrop window (the dark
// outline with the arrow that points at the icon) and above it the content
// window with the main window's content in its panel form. Both are
// frameless; the content window takes the keyboard focus while shown, so
// its fields take keys, and gives it back to the window that had it when it
// goes. The windows are made on the first show and kept. While shown, the
// panel closes itself on a press anywhere outside it (in this application
// or another; not on the icon, whose own click toggles it), on Escape while
// it has the focus (the key goes no further), when another application's
// window becomes active, and when the focus moves to a window of this
// application outside the panel; a modal window of this application holds
// it open against presses and focus moves within it. The fade, the
// outline's growth and the content's scale need a compositor; without one,
// the panel shows and goes at once. While shown it follows the icon and the
// height of its own toolbar. One per process; main thread.
class HomePanelController final : public HomePanelHosting {
public:
    struct Services {
        platform::PanelWindowServices* windows = nullptr;
        std::function<bool()> reducesMotion;
        std::function<bool()> reducesTransparency;
        // Re-reads the rights, so the headline shows grants made elsewhere.
        std::function<void()> refreshPermissions;
        // Starts a reload of the home model; not awaited.
        std::function<void()> reloadHome;
        // The progress the development switch freezes the panel's opening
        // at; unset, the launch arguments tell.
        std::function<std::optional<double>()> frozenOpening;
    };

    static constexpr double fadeInSeconds = 0.24;
    static constexpr double backdropFadeSeconds = 0.08;
    static constexpr double fadeOutSeconds = 0.18;
    static constexpr double smallGrowth = 0.94;

    HomePanelController(MainWindowSelection& selection, MainWindowView::Factories factories, Services services);
    ~HomePanelController() override;

    // Makes the windows ahead of the first show, which makes them otherwise:
    // what times the show alone does so.
    void prepareWindows() { makeWindows(); }
    void show(std::optional<MainWindowItem> item) override;
    void hide() override;
    bool isShown() const override { return isShown_; }
    // Gives the focus back to the window it came from, if the panel has it,
    // and stays: a dictation then writes where the user was.
    void yieldFocus() {
        if (isShown_) giveFocusBack();
    }

    // Set by the owner: told the content window once it is made.
    std::function<void(QWidget* content)> onContentMade;
    // Set by the owner: the tray icon's frame on the desktop (y down), or none.
    std::function<std::optional<QRect>()> anchorRect;
    // Set by the owner: the window the tray icon is drawn in, when the tray
    // says; its moves are watched while the panel is shown.
    std::function<std::optional<platform::NativeWindowId>()> anchorWindow;

    // The panel draws it dark, whatever the desktop's appearance.
    void setEnvironment(const ViewEnvironment& environment);
    void setStatus(const StatusReadoutState& status);
    // The desktop's Reduce Transparency changed: the backdrop's fill follows.
    void applyTransparencyPreference();
    // The tray icon may have moved or changed size (the window services saw
    // its window move): a shown panel that is not coming or going follows it,
    // or its arrow would point where the icon no longer is.
    void anchorMayHaveMoved();

    // Where the panel goes now, in desktop coordinates (y down): the
    // content window's frame, the backdrop's and the layout they came from.
    struct Placement {
        PanelPlacement::Layout layout;
        QRect content;
        QRect backdrop;
    };
    Placement computePlacement() const;

    QWidget* contentWindow() const { return content_.get(); }
    QWidget* backdropWindow() const { return backdrop_.get(); }
    PanelBackdropView* backdropView() const { return backdropView_; }
    MainWindowView* view() const { return view_; }
    const PanelPresentation& presentation() const { return presentation_; }
    bool isAnimating() const { return isAnimating_; }
    const std::optional<PanelPlacement::Layout>& layout() const { return layout_; }
    // The toolbar height the last placement used.
    double usedChromeHeight() const { return usedChromeHeight_; }
    // Draws the content scaled while it comes and goes; none otherwise.
    PanelScaleEffect* scaleEffect() const;
    // Moves the fade on by that much, as its clock would.
    void advanceAnimationsForTesting(double seconds);
    void finishAnimationsForTesting();

private:
    void makeWindows();
    void place();
    void bringFront();
    void orderOut();
    void startWatching();
    void handlePress(double x, double y);
    void handleActiveWindow(std::optional<platform::NativeWindowId> window);
    bool isPanelWindow(platform::NativeWindowId window) const;
    bool isAttachedToPanel(const QWidget* window) const;
    // This application's top-level window of that id; null for another's.
    QWidget* ownWindow(platform::NativeWindowId window) const;
    void keyFocusMoved();
    // Escape while the content window has the focus; true when it is taken.
    bool handleKey(QKeyEvent* event);
    void takeFocus();
    void giveFocusBack();
    // Both windows' alphas and the content's scale, from where they stand.
    void animateAlphas(double to, double seconds, bool easeOut, std::function<void()> completion);
    // Reduce Motion, or no compositor to draw a fade.
    bool showsAtOnce() const;
    void startScale(double scale);
    void endScale();
    // The height of the content's toolbar as laid out; none before it is.
    std::optional<double> measuredChromeHeight() const;
    void chromeDidChange();

    MainWindowSelection& selection_;
    MainWindowView::Factories factories_;
    Services services_;
    platform::Logger log_{"Panel"};
    std::unique_ptr<QWidget> backdrop_;
    std::unique_ptr<QWidget> content_;
    PanelBackdropView* backdropView_ = nullptr;
    MainWindowView* view_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    std::function<void()> fadeDone_;
    PanelPresentation presentation_;
    std::optional<PanelPlacement::Layout> layout_;
    mutable double usedChromeHeight_ = 52;
    QWidget* toolbar_ = nullptr; // the content's, as long as the view
    std::unique_ptr<QObject> chromeWatch_;
    std::unique_ptr<QObject> keyWatch_;
    // The window that had the focus before the panel took it.
    std::optional<platform::NativeWindowId> focusBefore_;
    bool hadFocus_ = false;
    std::optional<ViewEnvironment> environment_;
    std::optional<StatusReadoutState> status_;
    bool isShown_ = false;
    bool isAnimating_ = false;
};

} // namespace quillotte
