#pragma once

#include "ZudavavozIze/Views/ViewRegistry.h"

#include <memory>

namespace quillotte {

// The main window's pages live in the one view registry.
using ShellPageRegistry = ViewRegistry;

class AppEnvironment;
class AppFormattingCenter;
class HomeModel;

// The one place where each page is given its maker, with the narrow
// services it reads taken from the environment.
// The home page and the tray's panel share `home` (made here when none is given).
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment,
                        AppFormattingCenter* formatting = nullptr, std::shared_ptr<HomeModel> home = nullptr);

} // namespace quillotte
