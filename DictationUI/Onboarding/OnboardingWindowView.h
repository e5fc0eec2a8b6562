#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/OnboardingWindowState.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace quillotte {

class AnimatedValue;
class DonePracticeView;
class EditorialCard;
class RestartNote;
class SetupNote;
class SpeechModelStatus;
class StatusRow;
class StuckNote;
class StepLayoutView;
class TextBlock;

// The window "Set up Quillotte": a progress header over a warm card that
// holds the step on screen and its buttons, drawn from each new state; the
// buttons and the Return key, and coming on screen and leaving it, go to
// the actions. Main thread.
class OnboardingWindowView final : public QWidget, public EnvironmentAware {
public:
    static constexpr int minimumWidth = 620;
    static constexpr int minimumHeight = 520;
    static constexpr int idealWidth = 660;
    static constexpr int idealHeight = 560;

    explicit OnboardingWindowView(OnboardingWindowActions actions, QWidget* parent = nullptr);
    ~OnboardingWindowView() override;

    // Draws the window again; nothing shows before the first state.
    void setState(const OnboardingWindowState& state);
    const std::optional<OnboardingWindowState>& state() const { return state_; }
    StepLayoutView* stepView() const { return stepView_; }
    // The step whose page is on screen.
    const std::optional<std::string>& shownStep() const { return shownStep_; }
    // The parts of the step on screen; null where the step has none.
    StatusRow* statusRow() const { return statusRow_; }
    RestartNote* restartNote() const { return restartNote_; }
    StuckNote* stuckNote() const { return stuckNote_; }
    SpeechModelStatus* modelStatus() const { return modelStatus_; }
    DonePracticeView* practice() const { return practice_; }
    QAbstractButton* primaryButton() const { return primary_; }
    QAbstractButton* secondaryButton() const { return secondary_; }
    const TextBlock& header() const { return *header_; }
    const QWidget* progressBar() const { return bar_; }
    double progressBarFill() const;
    // While a new step comes in: how far from its place it still is, and
    // whether it is still fading in.
    int stepOffset() const;
    bool isStepFading() const;
    // The step being replaced, leaving towards the leading edge as it fades
    // out; null at rest.
    QWidget* outgoingStep() const;
    // The notes that went and are still leaving, up and out.
    std::vector<SetupNote*> leavingNotes() const;
    // Ends a running entrance at its end state.
    void finishAnimations();
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override { return {idealWidth, idealHeight}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildStep();
    void rebuildButtons();
    QWidget* makeExtra();
    void refreshExtra();
    void playStepEntrance();
    void dropOutgoingStep();
    void dismiss(SetupNote* note);

    OnboardingWindowActions actions_;
    std::optional<OnboardingWindowState> state_;
    bool isGoing_ = false;
    ViewEnvironment environment_;
    TextBlock* header_;
    QWidget* bar_;
    EditorialCard* card_;
    QVBoxLayout* stepHost_;
    QHBoxLayout* buttonRow_;
    StepLayoutView* stepView_ = nullptr;
    StepLayoutView* outgoingStep_ = nullptr;
    QVBoxLayout* extraStack_ = nullptr;
    StatusRow* statusRow_ = nullptr;
    RestartNote* restartNote_ = nullptr;
    StuckNote* stuckNote_ = nullptr;
    std::vector<QPointer<SetupNote>> leavingNotes_;
    SpeechModelStatus* modelStatus_ = nullptr;
    DonePracticeView* practice_ = nullptr;
    std::optional<std::string> shownStep_;
    QAbstractButton* primary_ = nullptr;
    QAbstractButton* secondary_ = nullptr;
    struct ButtonsShown {
        std::optional<std::string> primary;
        SetupButtonEmphasis emphasis = SetupButtonEmphasis::bordered;
        std::optional<std::string> secondary;
        bool operator==(const ButtonsShown&) const = default;
    };
    std::optional<ButtonsShown> buttonsShown_;
    AnimatedValue* entrance_ = nullptr;
    bool entranceReady_ = false;
    QMetaObject::Connection entranceConnection_;
};

} // namespace quillotte
