#pragma once

#include "ZudavavozIze/Presentation/PresentationCommands.h"

#include <functional>

class QMenuBar;
class QWidget;

namespace quillotte {

// The main window's menu bar, its items asked for afresh each time a menu
// opens and the chosen item's command handed to `perform`. Their shortcuts
// work while the window has the focus. Main thread.
QMenuBar* makeShellMenuBar(QWidget* parent, std::function<PresentationCommands::Inputs()> inputs,
                           std::function<void(PresentationCommands::Command)> perform);

} // namespace quillotte
