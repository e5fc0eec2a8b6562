#pragma once

#include "DictationUI/Insights/InsightsPageView.h"
#include "ZudavavozIze/Insights/InsightsPage.h"

namespace quillotte {

class AppEnvironment;

// What the Insights page is given of the application: the history store's
// reading, the settings, the executors, the voice summary writer over the
// on-device language model (the clean-up's), the app names and what leaves
// the computer. Made once; every page made from it shares the writer.
InsightsPage::Services insightsPageServices(AppEnvironment& environment);

} // namespace quillotte
