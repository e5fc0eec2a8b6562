#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"

#include <functional>
#include <memory>

namespace quillotte {

class TrayIcon;

// The tray icon's menu while the full menu is still to come: the
// next-dictation kind (a submenu titled with the current choice, one
// checkable item per choice, rebuilt whenever the choices change) and Quit.
// Picking an item changes only the center's selection. Needs the Qt
// application object; main thread only; the center outlives it.
class TrayMenu {
public:
    TrayMenu(AppFormattingCenter& center, MainExecutor& main, std::function<void()> quit);
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    // The labels as shown, "---" for a divider, a leading "* " for the
    // checked one; for the tests.
    std::vector<std::string> shownKindItemsForTesting() const;
    std::string shownKindTitleForTesting() const;
    void pickForTesting(std::size_t row);

private:
    friend class TrayIcon;
    struct Impl;
    void rebuild();
    std::shared_ptr<Impl> d;
};

} // namespace quillotte
