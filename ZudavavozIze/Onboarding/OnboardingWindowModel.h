#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Onboarding/SetupButtonEmphasis.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/Onboarding/SessionAbilityTexts.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "ZudavavozIze/Onboarding/SetupGrants.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// The state and the rules of the first-run set-up window, without a
// display: which step is on screen, what its buttons say and do, when it
// passes by itself (0.9 s after its grant arrives), the restart countdown
// when Accessibility needs a new process, and finishing. The window widget
// draws it and forwards its buttons here. Made with a forced step, it shows
// that step of a six-step flow and does nothing by itself (no asking, no
// advancing, no countdown); a forced grant answers every question whether a
// step is satisfied.
//
// Main executor only; its tasks hold it weakly.
class OnboardingWindowModel final : public std::enable_shared_from_this<OnboardingWindowModel> {
public:
    // What the window reaches of the rest of the application. Everything
    // outlives the model.
    struct Services {
        Executor* main = nullptr;
        ContinuousClock* clock = nullptr;
        SetupGrants* grants = nullptr;
        Observable<WhisperModelState>* whisperModel = nullptr;
        Observable<std::optional<OnboardingStep>>* pendingStep = nullptr;
        SystemSettingsOpening* settingsPages = nullptr;
        std::function<void()> warmUpSpeechEngine;
        std::function<void()> switchSpeechEngine;
        std::function<void()> downloadWhisperModel;
        // Ends this process and starts the application anew.
        std::function<void()> relaunchApp;
        std::function<std::string()> speechEngineIdentifier;
        std::function<void(const std::string&)> setSpeechEngineIdentifier;
        // The trigger as the texts name it ("right Alt"); absent: "right Alt".
        std::function<std::string()> triggerName;
        // What this desktop session offers; absent: the step texts as on X11.
        std::function<std::optional<platform::SessionAbilities>()> sessionAbilities;
        std::function<void()> markOnboardingCompleted;
        std::function<void(std::int64_t)> storePendingStepAfterRestart;
        // The guide card beside the settings window.
        std::function<void()> showGuideCard;
        std::function<void()> hideGuideCard;
        // Closes our own settings help page (shown where the desktop has no
        // settings page of its own) once its grant has arrived.
        std::function<void()> closeHelpPage;
        // Closes the window.
        std::function<void()> dismiss;
        // +1 when the window comes on screen, -1 when it leaves.
        std::function<void(int)> openWindowCountChanged;
    };

    static constexpr Duration advanceDelay = milliseconds(900);
    static constexpr std::int64_t restartCountdownStart = 3;
    // There is no Apple model here: the engine it stood for is the built-in recogniser.
    static constexpr const char* appleModelTitle = "Use the built-in recogniser for now";
    static constexpr const char* forcedModelVariant = "large-v3-turbo";

    static std::shared_ptr<OnboardingWindowModel> make(Services services,
                                                       std::optional<OnboardingStep> forcedStep = std::nullopt,
                                                       std::optional<bool> forcedGrant = std::nullopt);
    ~OnboardingWindowModel();
    OnboardingWindowModel(const OnboardingWindowModel&) = delete;
    OnboardingWindowModel& operator=(const OnboardingWindowModel&) = delete;

    // --- State the window draws ---
    Observable<OnboardingStep> step{OnboardingStep::welcome};
    Observable<SetupFlow> flow{SetupFlow(true)};
    Observable<std::optional<std::int64_t>> restartCountdown;
    // Bumped after every change of anything the window draws.
    Observable<std::uint64_t, Notify::always> revision{0};

    const std::set<OnboardingStep>& advanced() const { return advanced_; }
    std::optional<OnboardingStep> forcedStep() const { return forcedStep_; }
    std::optional<bool> forcedGrant() const { return forcedGrant_; }
    std::string triggerName() const { return services_.triggerName ? services_.triggerName() : "right Alt"; }
    // The step's texts, worded for the session where it differs.
    std::string stepTitle(OnboardingStep step) const;
    std::string stepDetail(OnboardingStep step) const;
    const SetupGrantsState& grants() const { return services_.grants->state.get(); }

    // --- Derived on every read ---
    bool isSatisfied(OnboardingStep step) const;
    bool currentStepIsDone() const;
    bool restartNeeded() const;
    bool isStuck() const;
    // None: the step has no main button.
    std::optional<std::string> primaryActionTitle() const;
    SetupButtonEmphasis primaryEmphasis() const;
    // "Use the built-in recogniser for now", on the model step while it is not there.
    bool showsSecondaryButton() const;
    // The model state the model step shows (fixed by a forced grant).
    WhisperModelState shownModelState() const;
    // "Step 2 of 6".
    std::string headerText() const;
    // The filled share of the progress bar.
    double progressFraction() const;

    // --- The window ---
    void appear();
    void disappear();
    bool isOnScreen() const { return onScreen_; }

    // --- The buttons ---
    void performPrimaryAction();
    void useAppleModel();

    // --- The steps of the rules, for the buttons and the tests ---
    void advance();
    void advanceWhenDone();
    void openPendingStep(OnboardingStep requested);
    void startRestartCountdown();
    void relaunchForAccessibility();
    void finish();

private:
    explicit OnboardingWindowModel(Services services, std::optional<OnboardingStep> forcedStep,
                                   std::optional<bool> forcedGrant);
    void askForGrant();
    void openSettings(OnboardingStep step, SystemSettingsLink link);
    void react();
    void reactOnce();
    void remember();
    using Weak = std::weak_ptr<OnboardingWindowModel>;
    static Task<void> advanceLater(Weak weak, ContinuousClock* clock, OnboardingStep remembered);
    static Task<void> countDown(Weak weak, ContinuousClock* clock);

    Services services_;
    std::optional<OnboardingStep> forcedStep_;
    std::optional<bool> forcedGrant_;
    std::set<OnboardingStep> advanced_;
    bool onScreen_ = false;
    bool reacting_ = false;
    bool dirty_ = false;
    std::vector<Subscription> subscriptions_;
    // What the reactions last saw; none before the window came on screen.
    struct Seen {
        OnboardingStep step;
        bool currentStepIsDone;
        bool restartNeeded;
        PermissionState accessibility;
    };
    std::optional<Seen> seen_;
};

} // namespace quillotte
