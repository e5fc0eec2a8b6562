#pragma once

#include "DictationUI/Shell/MainWindowView.h"

#include <memory>

namespace quillotte {

class AppSettings;
class ViewRegistry;

// What the main content shows for each page and as its settings box. A page
// comes from the registry where a feature gave one; the others show their
// title over the editorial empty state. The settings box holds the
// presentation section.
namespace ShellPages {

MainWindowView::Factories factories(AppSettings& settings, std::shared_ptr<const ViewRegistry> pages = nullptr);
// The page's title as its page shows it.
const char* titleOf(MainWindowItem page);

} // namespace ShellPages

} // namespace quillotte
