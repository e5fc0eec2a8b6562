/*
 * Computes the whole page from two inputs, the edit-by-voice switch and its chord, and publishes
 * it through one observable. The constructor fills that observable from the current settings. From
 * then on a change of either setting rebuilds everything rather than patching a section.
 */
#include "ZudavavozIze/Commands/CommandsPageModel.h"

#include "DictationCleanup/Commands/SelectionCommand.h"
#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Cues/EmojiVocabulary.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

CommandsPageModel::CommandsPageModel(AppSettings& settings, OpenSettings openSettings)
    : settings_(settings), openSettings_(std::move(openSettings)),
      content_(contentFor(settings.editByVoiceEnabled.get(), settings.editByVoiceChord.get())) {
    // The watches capture this. They are declared after content_, so they are destroyed before the
    // observable that refresh writes to.
    enabledWatch_ = settings_.editByVoiceEnabled.subscribe([this](const bool&) { refresh(); });
    chordWatch_ = settings_.editByVoiceChord.subscribe([this](const std::string&) { refresh(); });
}

void CommandsPageModel::refresh() {
    content_.set(contentFor(settings_.editByVoiceEnabled.get(), settings_.editByVoiceChord.get()));
}

void CommandsPageModel::openDictionarySettings() {
    // The pane must be stored before the callback runs, because the settings open on whichever
    // pane was stored last.
    settings_.lastSettingsPane = std::string("dictionary");
    if (openSettings_) openSettings_();
}

std::string CommandsPageModel::chordName(std::string_view chord) {
    if (auto parsed = EditChordText::parseModifierChord(chord)) return parsed->name;
    return EditChordText::defaultEditChord().name;
}

std::string CommandsPageModel::explanationText(SpokenCommandName command) {
    std::string text(explanation(command));
    if (auto alone = standaloneExplanation(command)) text += " " + std::string(*alone);
    return text;
}

CommandsPageContent CommandsPageModel::contentFor(bool editByVoiceEnabled, std::string_view chord) {
    CommandsPageContent content;
    CommandsPageContent::Section spoken{"Punctuation and corrections", {}, std::string(spokenCommandStandaloneNote)};
    for (SpokenCommandName command : allCases<SpokenCommandName>()) {
        CommandsPageContent::Row row;
        for (std::string_view phrase : phrases(command)) row.phrases.emplace_back(phrase);
        row.explanation = explanationText(command);
        spoken.rows.push_back(std::move(row));
    }
    content.sections.push_back(std::move(spoken));
    // With the switch off this section is left out entirely, and the page goes straight from
    // punctuation to lists.
    if (editByVoiceEnabled) {
        CommandsPageContent::Section selected{"With text selected (" + chordName(chord) + ")", {}, std::nullopt};
        for (const auto& pageRow : SelectionCommands::pageRows())
            selected.rows.push_back({pageRow.phrases, pageRow.explanation, std::nullopt, false});
        content.sections.push_back(std::move(selected));
    }
    CommandsPageContent::Section cues{
        "Lists, emoji and spellings", {}, std::string("A list runs until you say end list.")};
    for (DictationCueName cue : allCases<DictationCueName>()) {
        CommandsPageContent::Row row;
        row.phrases = DictationCues::spokenPhrases(cue);
        row.explanation = std::string(explanation(cue));
        // The link belongs to this one cue; the other cue rows leave linkTitle unset.
        if (cue == DictationCueName::addToDictionary) row.linkTitle = "Open Dictionary";
        // Marks the emoji row as the one the name groups collected below belong to.
        row.emojiNamesFollow = cue == DictationCueName::emoji;
        cues.rows.push_back(std::move(row));
    }
    content.sections.push_back(std::move(cues));
    for (const auto& group : EmojiVocabulary::groups()) {
        // This row is never shown. It exists so that phraseText joins the emoji names the same way
        // as a row's phrases.
        CommandsPageContent::Row names;
        names.phrases = group.names;
        content.emojiGroups.push_back({group.title, names.phraseText()});
    }
    return content;
}

} // namespace quillotte
