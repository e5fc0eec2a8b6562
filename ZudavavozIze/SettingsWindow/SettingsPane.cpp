/*
 * Maps the built-in panes and their groups to the titles, symbols and order the settings window
 * shows. The three texts of a pane come from one row of a single table, while the groups' pane
 * lists are kept apart from it and are joined into the flat sidebar order on request.
 */
#include "ZudavavozIze/SettingsWindow/SettingsPane.h"

namespace quillotte::SettingsPanes {

namespace {

struct Row {
    std::string_view title;
    std::string_view symbol;
    std::string_view subtitle;
};

// The enum value is the index, so the rows must stand in the declaration order of SettingsPane:
// `voice` is 2 and gets the third row, "Speech". A new pane needs its row at the same position.
const Row& row(SettingsPane pane) {
    // clang-format off
    static const Row rows[] = {
        {"General",    "gearshape",             "How Quillotte appears, and how it starts."},
        {"Trigger",    "keyboard",              "How you start and stop a dictation."},
        {"Speech",     "waveform",              "Which speech model listens, and which microphone it uses."},
        {"Clean-up",   "wand.and.stars",        "What tidies your words afterwards, and how it writes."},
        {"Dictionary", "character.book.closed", "The words you want spelled your way."},
        {"Snippets",   "text.insert",           "Short triggers that expand into longer text."},
        {"History",    "clock",                 "What is kept, for how long, and how to get it out."},
        {"Sounds",     "speaker.wave.2",        "The cues you hear while dictating."},
        {"About",      "info.circle",           "The version, and the open source this app is built on."},
    };
    // clang-format on
    return rows[static_cast<std::size_t>(pane)];
}

} // namespace

std::string_view title(SettingsPane pane) { return row(pane).title; }
std::string_view symbolName(SettingsPane pane) { return row(pane).symbol; }
std::string_view subtitle(SettingsPane pane) { return row(pane).subtitle; }

std::string_view title(SettingsPaneGroup group) {
    switch (group) {
    case SettingsPaneGroup::dictating: return "Dictating";
    case SettingsPaneGroup::yourWords: return "Your words";
    case SettingsPaneGroup::theApp: return "The app";
    }
    return {};
}

// The lists are static, so the returned reference stays valid after the call.
const std::vector<SettingsPane>& panes(SettingsPaneGroup group) {
    using P = SettingsPane;
    static const std::vector<P> dictating{P::trigger, P::voice, P::cleanup};
    static const std::vector<P> yourWords{P::dictionary, P::snippets, P::history};
    static const std::vector<P> theApp{P::general, P::sounds, P::about};
    switch (group) {
    case SettingsPaneGroup::dictating: return dictating;
    case SettingsPaneGroup::yourWords: return yourWords;
    case SettingsPaneGroup::theApp: return theApp;
    }
    return theApp;
}

std::vector<SettingsPane> sidebarOrder() {
    std::vector<SettingsPane> order;
    for (SettingsPaneGroup group : allCases<SettingsPaneGroup>())
        for (SettingsPane pane : panes(group)) order.push_back(pane);
    return order;
}

// Expects the case name, not the title: "voice" finds its pane, "Speech" falls back to general,
// and so does the key of a pane that exists only in the view registry.
SettingsPane fromStoredName(std::string_view name) {
    return fromRawValue<SettingsPane>(name).value_or(SettingsPane::general);
}

} // namespace quillotte::SettingsPanes
