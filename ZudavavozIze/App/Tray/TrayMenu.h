#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"
#include "ZudavavozIze/Presentation/MenuBarMenu.h"

#include <functional>
#include <memory>

class QMenu;

namespace quillotte {

class TrayIcon;

// The tray icon's menu: Quit, then a divider and the next-dictation kind (a
// submenu titled with the current choice, one checkable item per choice,
// rebuilt whenever the choices change, with its help as its tooltip). Given
// a source of rows, the menu is rebuilt from it each time it opens, in
// place of Quit, and the divider and the kind submenu follow the last row.
// Picking a kind changes only the center's selection. Needs the Qt
// application object; main thread only; the center outlives it.
class TrayMenu {
public:
    TrayMenu(AppFormattingCenter& center, MainExecutor& main, std::function<void()> quit);
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    // From now on the menu shows these rows, asked for at each opening, and
    // hands a chosen row's action to `perform`.
    void setRows(std::function<std::vector<MenuBarItem>()> rows, std::function<void(MenuBarAction)> perform);
    // Rebuilds the rows as an opening does.
    void aboutToShow();

    // The top-level rows as shown: "---" for a separator, a leading "(off) "
    // for one that cannot be chosen, "> " before the kind submenu's title.
    std::vector<std::string> shownItemsForTesting() const;
    // Chooses the top-level row with that title; false when there is none
    // or it cannot be chosen.
    bool chooseForTesting(const std::string& title);

    // The labels as shown, "---" for a divider, a leading "* " for the
    // checked one; for the tests.
    std::vector<std::string> shownKindItemsForTesting() const;
    std::string shownKindTitleForTesting() const;
    QMenu* menuForTesting() const;
    void pickForTesting(std::size_t row);

private:
    friend class TrayIcon;
    struct Impl;
    void rebuild();
    void rebuildRows();
    std::shared_ptr<Impl> d;
};

} // namespace quillotte
