/*
 * Holds the menu state that rebuilds, slots and posted tasks share, behind a shared pointer so
 * that tasks can watch it weakly.
 */
#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include <QMenu>

#include <functional>
#include <vector>

namespace quillotte {

// The Qt side of TrayMenu, shared with TrayIcon, which shows it.
struct TrayMenu::Impl {
    Impl(AppFormattingCenter& center, MainExecutor& executor) : model(center), main(executor) {}
    ToneOverrideMenu model;
    MainExecutor& main;
    QMenu menu;
    // A child of `menu`, which deletes it; not to be deleted here.
    QMenu* kinds = nullptr;
    std::vector<ToneOverridePicker::Row> rows;
    TrayMenu* owner = nullptr;
    std::function<void()> quit;
    std::function<std::vector<MenuBarItem>()> rowSource;
    std::function<void(MenuBarAction)> perform;
    platform::Logger log{"StatusItem"};
};

} // namespace quillotte
