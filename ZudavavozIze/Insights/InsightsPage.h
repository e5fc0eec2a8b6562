#pragma once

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
// reading the history when the page is made. The view follows every change
// of the model; its actions go back to the model. Main thread.
namespace InsightsPage {

struct Services {
    InsightsModel::Services model;
    // The edit chord as the user reads it ("Right Alt and Shift").
    std::function<std::string()> editChord;
    // Where the day of the last flame bounce is kept ("mac.streakBouncedOn",
    // outside the settings prefix); none: the flame never bounces.
    std::shared_ptr<platform::UserDefaults> defaults;
};

// The view, owning its model (released with the view).
InsightsPageView* make(Services services);
inline constexpr const char* streakBouncedOnKey = "mac.streakBouncedOn";
// True, and `day` kept as the day of the last bounce, unless it already is.
bool claimFlameBounce(platform::UserDefaults& defaults, const std::string& day);
// The model behind a page that make() built; null for any other widget.
std::shared_ptr<InsightsModel> modelOf(QWidget* page);

} // namespace InsightsPage

} // namespace quillotte
