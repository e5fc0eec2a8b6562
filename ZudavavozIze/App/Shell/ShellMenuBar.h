#pragma once

#include "ZudavavozIze/Presentation/PresentationCommands.h"

#include <functional>

class QMenuBar;
class QWidget;

namespace quillotte {

class AppFormattingCenter;

// The main window's menu bar, its items asked for afresh each time a menu
// opens and the chosen item's command handed to `perform`. Their shortcuts
// work while the window has the focus. With a formatting center the
// Dictation menu ends, after a divider, in the next dictation's kind
// submenu, titled with the current choice. Main thread; the center outlives
// the bar.
QMenuBar* makeShellMenuBar(QWidget* parent, std::function<PresentationCommands::Inputs()> inputs,
                           std::function<void(PresentationCommands::Command)> perform,
                           AppFormattingCenter* formatting = nullptr);

// The same items' shortcuts on a window that has no menu bar (the tray's
// panel), each handing its command to `perform` while that window has the
// focus. Main thread.
void addShellShortcuts(QWidget* window, std::function<void(PresentationCommands::Command)> perform);

} // namespace quillotte
