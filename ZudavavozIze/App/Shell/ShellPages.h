#pragma once

#include "DictationUI/Shell/MainWindowView.h"

namespace quillotte {

class AppSettings;

// What the main content shows for each page and as its settings box. The
// pages that have no content of their own yet show their title over the
// editorial empty state; the settings box holds the presentation section.
namespace ShellPages {

MainWindowView::Factories factories(AppSettings& settings);
// The page's title as its page shows it.
const char* titleOf(MainWindowItem page);

} // namespace ShellPages

} // namespace quillotte
