#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

// The nine panes of the settings window, in declaration order (the sidebar
// orders them by group). Raw values are the case names; they are what
// "settings.lastPane" stores.
enum class SettingsPane { general, trigger, voice, cleanup, dictionary, snippets, history, sounds, about };

template <>
struct EnumTable<SettingsPane> {
    static constexpr std::array entries{
        EnumEntry{SettingsPane::general, "general"},       EnumEntry{SettingsPane::trigger, "trigger"},
        EnumEntry{SettingsPane::voice, "voice"},           EnumEntry{SettingsPane::cleanup, "cleanup"},
        EnumEntry{SettingsPane::dictionary, "dictionary"}, EnumEntry{SettingsPane::snippets, "snippets"},
        EnumEntry{SettingsPane::history, "history"},       EnumEntry{SettingsPane::sounds, "sounds"},
        EnumEntry{SettingsPane::about, "about"},
    };
};
template <>
struct RawValueTable<SettingsPane> : CaseNameRawValues<SettingsPane> {};

// The sidebar's sections, in order.
enum class SettingsPaneGroup { dictating, yourWords, theApp };

template <>
struct EnumTable<SettingsPaneGroup> {
    static constexpr std::array entries{EnumEntry{SettingsPaneGroup::dictating, "dictating"},
                                        EnumEntry{SettingsPaneGroup::yourWords, "yourWords"},
                                        EnumEntry{SettingsPaneGroup::theApp, "theApp"}};
};
template <>
struct RawValueTable<SettingsPaneGroup> : CaseNameRawValues<SettingsPaneGroup> {};

namespace SettingsPanes {

// Window title, header and sidebar row: "General", "Speech", "Clean-up"...
std::string_view title(SettingsPane pane);
std::string_view symbolName(SettingsPane pane);
// What the pane is for, shown on the page of a pane nobody built.
std::string_view subtitle(SettingsPane pane);

std::string_view title(SettingsPaneGroup group);
const std::vector<SettingsPane>& panes(SettingsPaneGroup group);
// The sidebar's order: Trigger, Speech, Clean-up, Dictionary, Snippets,
// History, General, Sounds, About.
std::vector<SettingsPane> sidebarOrder();
// The pane a stored name selects: general for anything that is no pane.
SettingsPane fromStoredName(std::string_view name);

} // namespace SettingsPanes

} // namespace quillotte
