#include "DictationUI/Shell/SidebarEntry.h"

namespace quillotte {

const std::vector<SidebarEntry>& SidebarEntry::all() {
    static const std::vector<SidebarEntry> entries{
        {MainWindowItem::home, "Home", Icon::symbol("mic")},
        {MainWindowItem::history, "History", Icon::symbol("clock")},
        {MainWindowItem::insights, "Insights", Icon::symbol("chart.bar")},
        {MainWindowItem::voice, SharedTitles::voice, Icon::symbol("waveform")},
        {MainWindowItem::rules, SharedTitles::rules, Icon::normalRulesMark()},
        {MainWindowItem::kinds, "Kinds", Icon::symbol("square.on.square.dashed")},
        {MainWindowItem::commands, "Commands", Icon::symbol("quote.bubble")},
    };
    return entries;
}

} // namespace quillotte
