/*
 * Puts the Insights view and its model together and ties their lifetimes. A binding object, a
 * child of the view, owns the model and the subscriptions, while the view's actions reach the
 * model weakly. Control runs one way round: an action calls the model, the model changes an
 * observable, and the change hands the view a complete new state. History changes reload the model
 * at once when the page is visible, otherwise at its next showing.
 */
#include "ZudavavozIze/Insights/InsightsPage.h"

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Insights/InsightsPageView.h"
#include "Platform/Defaults/UserDefaults.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace quillotte {

namespace {

// Keeps the model and the subscriptions for as long as the view lives.
class PageBinding final : public QObject {
public:
    PageBinding(std::shared_ptr<InsightsModel> model, QObject* parent) : QObject(parent), model(std::move(model)) {}
    std::shared_ptr<InsightsModel> model;
    std::vector<Subscription> subscriptions;
    // The history changed while the page was off screen.
    bool isStale = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // However many changes came while the page was hidden, showing it starts one reload. The
        // event is passed on, so the view still handles it.
        if (event->type() == QEvent::Show && isStale) {
            isStale = false;
            model->reload();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Copies everything the page shows in one go, so the view needs no access to the model and no
// order among the updates.
InsightsPageState stateOf(const InsightsModel& m, const std::string& editChord) {
    InsightsPageState s;
    s.snapshot = m.snapshot.get();
    s.appRows = m.appRows.get();
    s.isLoading = m.isLoading.get();
    s.hasLoaded = m.hasLoaded.get();
    s.loadError = m.loadError.get();
    s.pendingMilestone = m.pendingMilestone.get();
    s.isAtRisk = m.isAtRisk();
    s.typingBaseline = m.typingBaselineWordsPerMinute.get();
    s.timeSavedExplanation = m.timeSavedExplanation();
    s.privacyLine = m.privacyLine();
    s.editChord = editChord;
    // The profile appears from 2000 words on, the same limit writeVoiceSummary() keeps: at 1999
    // the page has neither.
    if (s.snapshot.totalWords >= InsightsModel::voiceCardWords) s.voiceProfile = m.voiceProfile();
    if (const auto& summary = m.voiceSummary.get()) {
        s.voiceSummary = summary->text;
        s.voiceSummaryIsFromModel = summary->isFromModel;
    }
    s.isGeneratingVoiceSummary = m.isGeneratingVoiceSummary.get();
    return s;
}

} // namespace

InsightsPageView* InsightsPage::make(Services services) {
    auto model = InsightsModel::make(services.model);
    std::weak_ptr<InsightsModel> weak = model;
    InsightsPageView::Actions actions;
    // Weak, so that the binding stays the owner that ties the model's life to the view's.
    actions.retry = [weak] {
        if (auto m = weak.lock()) m->retry();
    };
    actions.setTypingBaseline = [weak](std::int64_t value) {
        if (auto m = weak.lock()) m->setTypingBaseline(value);
    };
    actions.writeVoiceSummary = [weak] {
        if (auto m = weak.lock()) m->startWritingVoiceSummary();
    };
    actions.milestoneDone = [weak] {
        if (auto m = weak.lock()) m->markMilestonesCelebrated();
    };
    if (auto defaults = services.defaults)
        actions.claimFlameBounce = [defaults](const std::string& day) { return claimFlameBounce(*defaults, day); };
    auto* view = new InsightsPageView(std::move(actions));
    auto* binding = new PageBinding(model, view);
    // modelOf() finds the binding by this name, so the two strings must stay the same.
    binding->setObjectName("insightsModel");
    const std::function<std::string()> editChord = services.editChord;
    const auto update = [view, weak, editChord] {
        // The chord is asked for at each update, so a changed one shows with the next state.
        if (auto m = weak.lock()) view->setState(stateOf(*m, editChord ? editChord() : std::string("the edit chord")));
    };
    const auto follow = [&](auto& observable) {
        // Each observable triggers a full update. The goal is not among them, as stateOf() does
        // not read it: a new goal reaches the page through the rebuilt snapshot.
        binding->subscriptions.push_back(observable.subscribe([update](const auto&) { update(); }));
    };
    follow(model->snapshot);
    follow(model->appRows);
    follow(model->isLoading);
    follow(model->hasLoaded);
    follow(model->loadError);
    follow(model->pendingMilestone);
    follow(model->voiceSummary);
    follow(model->isGeneratingVoiceSummary);
    follow(model->typingBaselineWordsPerMinute);
    view->installEventFilter(binding);
    QPointer<InsightsPageView> guard(view);
    // Figures frozen at the first showing would go untrue as the user dictates on.
    if (services.followHistory)
        binding->subscriptions.push_back(services.followHistory([guard, binding] {
            if (!guard) return;
            if (guard->isVisible())
                binding->model->reload();
            else
                binding->isStale = true;
        }));
    if (services.followGoal)
        binding->subscriptions.push_back(services.followGoal([weak](const DailyGoal& goal) {
            if (auto m = weak.lock()) m->setGoal(goal);
        }));
    // Gives the view its first state, since nothing here relies on a subscription reporting the
    // current value.
    update();
    if (services.readsWhenMade) model->load();
    return view;
}

Task<void> InsightsPage::loadUnlessLoaded(QWidget* page) {
    std::shared_ptr<InsightsModel> model = modelOf(page);
    // A failed read also counts as loaded, so this does not try again; that is left to the retry
    // action or a history change.
    if (!model || model->hasLoaded.get()) co_return;
    co_await model->loadNow();
}

// Answers true for the first claim of a day and false for later ones. The day is stored before
// true is returned, and a failed store gives false, so the bounce is rather left out than
// repeated. A stored value that is not a string counts as no claim.
bool InsightsPage::claimFlameBounce(platform::UserDefaults& defaults, const std::string& day) {
    const auto stored = defaults.value(streakBouncedOnKey);
    if (stored && std::holds_alternative<std::string>(*stored) && std::get<std::string>(*stored) == day) return false;
    return defaults.setValue(streakBouncedOnKey, day).has_value();
}

std::shared_ptr<InsightsModel> InsightsPage::modelOf(QWidget* page) {
    if (!page) return nullptr;
    // Looks at direct children only, and the cast turns down an object of another type that has
    // the same name; the result is then null, as for a null page.
    auto* binding = dynamic_cast<PageBinding*>(page->findChild<QObject*>("insightsModel", Qt::FindDirectChildrenOnly));
    return binding ? binding->model : nullptr;
}

} // namespace quillotte
