#pragma once

#include "DictationUI/Shell/MainWindowItem.h"

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace quillotte {

// The pages of the main window and the tray's panel, each made by the
// feature that owns it; a page with no entry shows the empty state. Filled
// once by the composition root (registerShellPages), then only read. Main
// thread.
class ShellPageRegistry {
public:
    using Make = std::function<QWidget*()>;

    // The page of an item, replacing an earlier entry for it.
    void add(MainWindowItem item, Make make);
    // The page, made afresh; nullptr when no feature gave one.
    QWidget* make(MainWindowItem item) const;
    bool has(MainWindowItem item) const { return makers_.contains(item); }

private:
    std::map<MainWindowItem, Make> makers_;
};

class AppEnvironment;
class AppFormattingCenter;
class HomeModel;

// The one place where each page is given its maker, with the narrow
// services it reads taken from the environment.
// The home page and the tray's panel share `home` (made here when none is given).
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment,
                        AppFormattingCenter* formatting = nullptr, std::shared_ptr<HomeModel> home = nullptr);

} // namespace quillotte
