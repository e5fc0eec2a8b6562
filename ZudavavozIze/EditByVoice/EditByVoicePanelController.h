#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Pill/PillAppearance.h"
#include "DictationUI/EditByVoice/EditByVoiceMeter.h"
#include "DictationUI/EditByVoice/EditByVoicePanelContent.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceCardWindow.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"

#include <functional>
#include <memory>
#include <vector>

namespace quillotte {

class EditByVoicePanelView;

// The floating window of the edit-by-voice card, near the bottom of the
// primary screen: shown without activating and never taking the focus, so
// the application whose text is edited keeps its selection. Built at the
// first show and reused. Follows the controller's state while it exists.
// Main thread; needs a display.
class EditByVoicePanelController final : public std::enable_shared_from_this<EditByVoicePanelController> {
public:
    // The window the card's view is shown in; by default a tool window of
    // its own (QtEditByVoiceCardWindow).
    using MakeWindow = std::function<std::unique_ptr<EditByVoiceCardWindow>(std::unique_ptr<EditByVoicePanelView>)>;

    EditByVoicePanelController(std::shared_ptr<EditByVoiceController> controller,
                               std::shared_ptr<EditByVoiceMeter> meter, MainExecutor& main, ContinuousClock& clock,
                               MakeWindow makeWindow = {});
    ~EditByVoicePanelController();

    // Asked once, when the window is built.
    std::function<PillAppearance()> appearance = [] { return PillAppearance::liquidGlass; };
    // The desktop's wish for less motion, asked at each show and hide; none: motion stays on.
    std::function<bool()> reducesMotion;
    // The desktop's wish for more contrast, asked at each show; none: no.
    std::function<bool()> increasesContrast;
    // The desktop's wish for less transparency, asked at each show; none: no.
    std::function<bool()> reducesTransparency;

    // How long the card stays on screen while its content animates out.
    static constexpr Duration orderOutDelay = milliseconds(250);
    static constexpr Duration reducedMotionOrderOutDelay = milliseconds(200);
    // High: read out at once.
    static constexpr int announcementPriority = 90;

    void show();
    void hide();

    // What the card shows now.
    static EditByVoicePanelContent contentOf(const EditByVoiceController& controller, const EditByVoiceMeter& meter);

    Observable<bool> isVisible{false};
    bool isOnScreenForTesting() const;
    // The card's size as last measured; zero until the first measurement.
    QSize contentSize() const { return contentSize_; }
    // A measured size of the card: a new one that is positive in both
    // dimensions is kept and the panel placed again; any other changes nothing.
    void contentSizeChanged(QSize size);

private:
    void makePanel();
    void positionPanel();
    void refresh();
    static Task<void> orderOutLater(std::weak_ptr<EditByVoicePanelController> weak, ContinuousClock* clock,
                                    Duration delay);

    std::shared_ptr<EditByVoiceController> controller_;
    std::shared_ptr<EditByVoiceMeter> meter_;
    MainExecutor& main_;
    ContinuousClock& clock_;
    MakeWindow makeWindow_;
    std::unique_ptr<EditByVoiceCardWindow> window_;
    QSize contentSize_{0, 0};
    // Each show announces the status line, as the pill announces its own.
    QtPillAnnouncer announcer_;
    TaskField<void> orderOutTask_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
