#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Instant.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "ZudavavozIze/Onboarding/SetupGuidePlacement.h"
#include "ZudavavozIze/Views/ViewEnvironmentSource.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

// Finds the desktop's settings window: its frame and the visible frame of
// its screen, both y-up (SetupGuidePlacement).
class SettingsWindowLocating {
public:
    struct Located {
        RectF window;
        RectF visibleFrame;
        // The window is our own settings help page, not the desktop's list.
        bool isHelpPage = false;
        friend bool operator==(const Located&, const Located&) = default;
    };
    virtual ~SettingsWindowLocating() = default;
    virtual std::optional<Located> locate() = 0;
};

// The card's floating window: frameless, above other windows, never
// activated and never hit by the mouse. Frames are y-up.
class SetupGuideCardPanel {
public:
    virtual ~SetupGuideCardPanel() = default;
    virtual bool isVisible() const = 0;
    virtual void setContent(SetupGuidePlacement::Side side) = 0;
    // Beside our own help page the card speaks of that page, not of a list.
    virtual void setPointsAtHelpPage(bool) {}
    // At once for 0 seconds, else a linear move over that time.
    virtual void setFrame(const RectF& frame, double seconds) = 0;
    virtual void orderFront(double alpha) = 0;
    // Fades to `alpha`; `done` runs on the main thread once the fade ended
    // without being cancelled.
    virtual void fadeTo(double alpha, double seconds, std::function<void()> done) = 0;
    // Stops a running fade and shows the panel at full opacity.
    virtual void cancelFade() = 0;
    virtual bool isFading() const = 0;
    virtual void orderOut() = 0;
    // Restyles the card for the application's view environment (contrast,
    // transparency, text size).
    virtual void setEnvironment(const ViewEnvironment&) {}
};

// The card that stands beside the desktop's settings window while set-up
// waits for a grant there: it looks for the window 4 times a second (30
// times while the window moves, until 10 looks found it still), follows it,
// changes side when there is no room, and goes when the window goes, when
// it never shows up within 8 s, or on hide. The panel is made at the first
// placement and kept.
//
// Main executor only; the follow loop holds the controller weakly.
class SetupGuideCardController final : public std::enable_shared_from_this<SetupGuideCardController> {
public:
    struct Services {
        Executor* main = nullptr;
        ContinuousClock* clock = nullptr;
        std::shared_ptr<SettingsWindowLocating> locator;
        std::function<std::unique_ptr<SetupGuideCardPanel>()> makePanel;
        // The application's view environment, which the card draws by and
        // follows while shown; none: the default environment.
        std::shared_ptr<ViewEnvironmentSource> environment = nullptr;
    };
    static constexpr Duration restingInterval = milliseconds(250);
    static constexpr Duration chasingInterval = nanoseconds(1'000'000'000 / 30);
    static constexpr Duration waitLimit = seconds(8);
    static constexpr int stillSamplesToRest = 10;
    static constexpr double fadeSeconds = 0.2;

    static std::shared_ptr<SetupGuideCardController> make(Services services);

    void show();
    void hide();
    // One look at the settings window.
    void follow();

    bool isShowing() const { return isShowing_; }
    bool isChasing() const { return isChasing_; }
    bool hasTimer() const { return timer_.has_value(); }
    std::optional<Duration> timerInterval() const { return timer_ ? std::optional(interval_) : std::nullopt; }
    SetupGuidePlacement::Side side() const { return side_; }
    SetupGuideCardPanel* panel() const { return panel_.get(); }

private:
    explicit SetupGuideCardController(Services services) : services_(std::move(services)) {}
    void noteFrame(const RectF& frame);
    void scheduleFollowTimer(Duration interval);
    void stopFollowing();
    SetupGuideCardPanel& ensurePanel();
    bool reduceMotion() const { return services_.environment && services_.environment->current().reduceMotion; }
    using Weak = std::weak_ptr<SetupGuideCardController>;
    static Task<void> tick(Weak weak, ContinuousClock* clock, Duration interval);

    Services services_;
    std::unique_ptr<SetupGuideCardPanel> panel_;
    Subscription environmentWatch_;
    std::optional<TaskHandle<void>> timer_;
    Duration interval_{};
    bool isShowing_ = false;
    SetupGuidePlacement::Side side_ = SetupGuidePlacement::Side::right;
    bool pointsAtHelpPage_ = false;
    std::optional<RectF> lastFollowedFrame_;
    bool isChasing_ = false;
    int stillSamples_ = 0;
    std::optional<Instant> waitingSince_;
};

} // namespace quillotte
