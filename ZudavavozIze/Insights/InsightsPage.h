#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "ZudavavozIze/Insights/InsightsModel.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace quillotte::platform {
class UserDefaults;
}

namespace quillotte {

class InsightsPageView;

// The Insights page of the main window (and the history window's Insights
// section): the page view over an insights model of its own, which starts
// reading the history when the page is made (unless its host starts it). While the page is on screen
// it reads again after each change of the stored dictations (off screen,
// when it comes back) and measures against the daily goal of the moment.
// The view follows every change of the model; its actions go back to the
// model. Main thread.
namespace InsightsPage {

struct Services {
    InsightsModel::Services model;
    // The edit chord as the user reads it ("Right Alt and Shift").
    std::function<std::string()> editChord;
    // Where the day of the last flame bounce is kept ("mac.streakBouncedOn",
    // outside the settings prefix); none: the flame never bounces.
    std::shared_ptr<platform::UserDefaults> defaults;
    // Calls back on the main executor after each change of the stored
    // dictations, for as long as the subscription is kept; none: the page
    // reads only when made (and when the history window asks).
    std::function<Subscription(std::function<void()>)> followHistory;
    // Calls back with each new daily goal, for as long as the subscription is kept.
    std::function<Subscription(std::function<void(const DailyGoal&)>)> followGoal;
    // False where the host starts the first read (the history window, which
    // reads the history first).
    bool readsWhenMade = true;
};

// The view, owning its model (released with the view).
InsightsPageView* make(Services services);
inline constexpr const char* streakBouncedOnKey = "mac.streakBouncedOn";
// True once `day` is stored as the day of the last bounce; false when it
// already is, or when it cannot be stored (a flame that bounced then would
// bounce again on every show that day).
bool claimFlameBounce(platform::UserDefaults& defaults, const std::string& day);
// The model behind a page that make() built; null for any other widget.
std::shared_ptr<InsightsModel> modelOf(QWidget* page);
// Reads the insights of a page make() built, unless they were read once;
// ends when the read has.
Task<void> loadUnlessLoaded(QWidget* page);

} // namespace InsightsPage

} // namespace quillotte
