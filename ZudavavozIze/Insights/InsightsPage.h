#pragma once

#include "ZudavavozIze/Insights/InsightsModel.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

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
};

// The view, owning its model (released with the view).
InsightsPageView* make(Services services);
// The model behind a page that make() built; null for any other widget.
std::shared_ptr<InsightsModel> modelOf(QWidget* page);

} // namespace InsightsPage

} // namespace quillotte
