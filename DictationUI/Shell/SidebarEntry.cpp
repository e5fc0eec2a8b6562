/*
 * Builds the sidebar's fixed table of rows and supplies the hashes that go with the equality of
 * the row types. The table is made on the first call, and callers then share it by const
 * reference. Text enters a hash through canonicalHash() because equality compares it with
 * canonicallyEqual(): two spellings that compare equal have to hash alike.
 */
#include "DictationUI/Shell/SidebarEntry.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Rules/RulesStrings.h"

namespace quillotte {

const std::vector<SidebarEntry>& SidebarEntry::all() {
    static const std::vector<SidebarEntry> entries{
        {MainWindowItem::home, "Home", Icon::symbol("mic")},
        {MainWindowItem::history, "History", Icon::symbol("clock")},
        {MainWindowItem::insights, "Insights", Icon::symbol("chart.bar")},
        {MainWindowItem::voice, TeachStrings::text(TeachStrings::Key::pageTitle), Icon::symbol("waveform")},
        {MainWindowItem::rules, std::string(RulesStrings::title), Icon::kindMark(KindMarkKind::normalRules())},
        {MainWindowItem::kinds, "Kinds", Icon::symbol("square.on.square.dashed")},
        {MainWindowItem::commands, "Commands", Icon::symbol("quote.bubble")},
    };
    return entries;
}

} // namespace quillotte

std::size_t
std::hash<quillotte::SidebarEntry::Icon>::operator()(const quillotte::SidebarEntry::Icon& icon) const noexcept {
    quillotte::Hasher hasher;
    hasher.combine(icon.value.index());
    // The variant holds either a Symbol or a KindMark, so a null name here means kindMarkKind() is
    // set and can be dereferenced unchecked.
    if (const std::string* name = icon.symbolName())
        hasher.combineHash(quillotte::canonicalHash(*name));
    else
        hasher.combine(*icon.kindMarkKind());
    return hasher.finalize();
}

std::size_t std::hash<quillotte::SidebarEntry>::operator()(const quillotte::SidebarEntry& entry) const noexcept {
    quillotte::Hasher hasher;
    hasher.combine(quillotte::rawValue(entry.page));
    hasher.combineHash(quillotte::canonicalHash(entry.title));
    hasher.combine(entry.icon);
    return hasher.finalize();
}
