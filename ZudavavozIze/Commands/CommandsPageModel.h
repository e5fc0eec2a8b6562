#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Commands/CommandsPageContent.h"

#include <functional>
#include <string>
#include <string_view>

namespace quillotte {

class AppSettings;

// The Commands page of the main window: everything a user can say besides
// plain dictation. It only displays; it follows the edit-by-voice switch
// and chord, and its one link opens the settings on the Dictionary pane.
// Main thread.
class CommandsPageModel final {
public:
    // Opens the settings, which show the pane stored as the last one.
    using OpenSettings = std::function<void()>;

    CommandsPageModel(AppSettings& settings, OpenSettings openSettings);

    Observable<CommandsPageContent>& content() { return content_; }
    void openDictionarySettings();

    static CommandsPageContent contentFor(bool editByVoiceEnabled, std::string_view chord);
    // The chord as the heading names it; a chord that does not parse gives
    // the default chord's name.
    static std::string chordName(std::string_view chord);
    // A command's explanation, with the sentence on saying it alone where
    // it works alone.
    static std::string explanationText(SpokenCommandName command);

private:
    void refresh();
    AppSettings& settings_;
    OpenSettings openSettings_;
    Observable<CommandsPageContent> content_;
    Subscription enabledWatch_;
    Subscription chordWatch_;
};

} // namespace quillotte
