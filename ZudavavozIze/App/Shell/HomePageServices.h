#pragma once

#include "ZudavavozIze/Home/HomePage.h"

#include <memory>

namespace quillotte {

class AppEnvironment;
class AppFormattingCenter;
class HomeModel;

// What the home page is given of the application: the one home model, the
// session, the rights probe, the settings, the trigger's problem, the
// shell's fixes (the desktop's settings pages, the setup window, the
// restart) and its routes (History, the voice page). Made once; every page
// made from it shares the invitation model.
HomePage::Services homePageServices(AppEnvironment& environment, std::shared_ptr<HomeModel> model,
                                    AppFormattingCenter* formatting);

} // namespace quillotte
