/*
 * Translates the set-up model into a plain state for the view, and the view's actions into calls
 * on the model. The whole state is rebuilt after each new revision of the model, so nothing has to
 * be patched piece by piece. The view's actions and its child feed share ownership of the model.
 */
#include "ZudavavozIze/Onboarding/OnboardingWindow.h"

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Onboarding/OnboardingWindowView.h"
#include "ZudavavozIze/Onboarding/DonePractice.h"
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"
#include "ZudavavozIze/Onboarding/SetupStepContent.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include <QObject>

namespace quillotte {

namespace OnboardingWindow {

namespace {

using Extra = OnboardingWindowState::Extra;

// Chooses the part shown besides the step's text; stateOf() then fills only the fields belonging
// to that part.
Extra extraOf(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::microphone:
    case OnboardingStep::inputMonitoring:
    case OnboardingStep::accessibility:
        return Extra::grant;
    case OnboardingStep::speechModel:
        return Extra::speechModel;
    case OnboardingStep::done:
        return Extra::practice;
    case OnboardingStep::welcome:
        break;
    }
    return Extra::none;
}

// Holds the window's observation of its model; a child of the window, so
// it ends with it (the observation first).
class Feed final : public QObject {
public:
    using QObject::QObject;
    // Declared before the subscription: members are destroyed in reverse order, so the observed
    // model is still there when the subscription ends.
    std::shared_ptr<OnboardingWindowModel> model;
    Subscription revision;
};

} // namespace

OnboardingWindowState stateOf(const OnboardingWindowModel& model) {
    const OnboardingStep step = model.step.get();
    const bool satisfied = model.isSatisfied(step);
    OnboardingWindowState state;
    state.header = model.headerText();
    state.progress = model.progressFraction();
    state.step = std::string(caseName(step));
    // The last step has no grant to satisfy it, so it is laid out as satisfied explicitly.
    state.page = SetupStepContent::stepLayout(step, model.stepTitle(step), model.stepDetail(step),
                                              satisfied || step == OnboardingStep::done);
    state.extra = extraOf(step);
    if (state.extra == Extra::grant) state.status = SetupStepContent::statusRow(step, satisfied);
    if (state.extra == Extra::speechModel) state.speechModel = SetupStepContent::speechModel(model.shownModelState());
    // The restart's note wins over the stuck one.
    if (model.restartNeeded())
        state.restartNote = SetupStepContent::restartNote(model.restartCountdown.get());
    else if (model.isStuck())
        state.stuckNote = SetupStepTexts::stuckNote;
    state.primaryTitle = model.primaryActionTitle();
    state.primaryEmphasis = model.primaryEmphasis();
    // Left empty, the title means that there is no second button.
    if (model.showsSecondaryButton()) state.secondaryTitle = OnboardingWindowModel::appleModelTitle;
    return state;
}

OnboardingWindowView* make(std::shared_ptr<OnboardingWindowModel> model, Practice practice, QWidget* parent) {
    OnboardingWindowActions actions;
    actions.appear = [model] { model->appear(); };
    actions.disappear = [model] { model->disappear(); };
    actions.performPrimaryAction = [model] { model->performPrimaryAction(); };
    actions.performSecondaryAction = [model] { model->useAppleModel(); };
    // The trigger's name is read when the field is made, not when the window is. The observables
    // are bare pointers and have to outlive the window's use of them.
    actions.makePractice = [model, practice] {
        return DonePractice::make(model->triggerName(), practice.sessionState, practice.waveform);
    };
    auto* view = new OnboardingWindowView(std::move(actions), parent);
    auto* feed = new Feed(view);
    feed->model = model;
    // The subscription is stored beside the model but its callback sits in the model's own
    // observable; a shared pointer captured there would let the model keep itself alive.
    OnboardingWindowModel* m = model.get();
    feed->revision = m->revision.subscribe([view, m](const std::uint64_t&) { view->setState(stateOf(*m)); });
    // The first state is set by hand, since a revision is raised only by a later reaction.
    view->setState(stateOf(*m));
    return view;
}

} // namespace OnboardingWindow

} // namespace quillotte
