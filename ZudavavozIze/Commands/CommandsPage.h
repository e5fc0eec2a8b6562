#pragma once

#include <functional>

class QWidget;

namespace quillotte {

class AppSettings;

// The main window's Commands page: its model over the settings and the view
// that draws it, the model living as long as the view. Qt widgets have no
// view environment to read the composition root from, so the settings are
// handed in. Main thread.
namespace CommandsPage {

// `openSettings` shows the settings (on the pane stored as the last one).
QWidget* make(AppSettings& settings, std::function<void()> openSettings);

} // namespace CommandsPage

} // namespace quillotte
