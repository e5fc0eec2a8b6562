#pragma once

#include <string>

class QWidget;

namespace quillotte {

class ViewRegistry;

// A registered settings pane in a window of its own, until the settings
// window hosts them: one window per key, raised again when asked twice.
namespace SettingsPaneWindow {

// The pane's window, shown and raised; nullptr when no pane has the key.
QWidget* show(ViewRegistry& registry, const std::string& key);
// The window open for the key, if any.
QWidget* find(const std::string& key);

} // namespace SettingsPaneWindow

} // namespace quillotte
