#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Shell/MainWindowItem.h"

namespace quillotte {

// Which page the main content shows, whether its sidebar is hidden and
// whether the settings box is asked for, and which host shows that box.
// Shared by the main window and the tray's panel, so both show the same.
// Each field tells its observers only when a write changes it. Main thread.
class MainWindowSelection {
public:
    Observable<MainWindowItem> item{MainWindowItem::home};
    Observable<bool> isSidebarCollapsed{false};
    Observable<bool> isShowingSettings{false};
    Observable<MainWindowPresenter> presenter{MainWindowPresenter::window};

    // The settings box shows in a host only when it is the presenter.
    bool settingsShownIn(MainWindowPresenter container) const {
        return isShowingSettings.get() && presenter.get() == container;
    }
    // Each item shows its own page: Insights is a page of its own beside
    // History (the history window shows the same Insights page as a section).
    static MainWindowItem pageKey(MainWindowItem item) { return item; }
};

} // namespace quillotte
