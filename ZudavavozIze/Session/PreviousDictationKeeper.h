#pragma once

#include "DictationCleanup/Commands/StandaloneCommand.h"
#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCleanup/Previous/PreviousDictationOutcome.h"
#include "DictationCleanup/Previous/SelectionChange.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SessionStageHost.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The previous dictation: what is remembered of it, the field it went into,
// and what changes it afterwards: the spoken commands (delete that,
// capitalise that, undo), the undo chord and edit by voice's selection
// changes. Owned by the coordinator; its tasks hold it through the handle
// given to attach(), which keeps the owner alive while they run. Main
// executor only.
class PreviousDictationKeeper {
public:
    struct Collaborators {
        AppSettings& settings;
        std::shared_ptr<FrontmostApplicationProviding> frontmost;
        // None: no secure field is seen.
        std::shared_ptr<SessionDesktop> desktop;
        std::shared_ptr<PersonalizationReading> personalization; // none without a store
        std::shared_ptr<PillPresenting> pill;
        std::shared_ptr<SoundCuePlaying> sounds;
    };

    PreviousDictationKeeper(Collaborators collaborators, SessionStageHost& host);
    PreviousDictationKeeper(const PreviousDictationKeeper&) = delete;
    PreviousDictationKeeper& operator=(const PreviousDictationKeeper&) = delete;
    void attach(std::weak_ptr<PreviousDictationKeeper> self) { self_ = std::move(self); }

    const PreviousDictationMemory& memory() const { return memory_.get(); }
    // The field the previous dictation went into, for the spoken commands
    // that change it; none: those commands are not run. Not owned.
    void setField(PreviousDictationField* field) { field_ = field; }
    PreviousDictationField* field() const { return field_; }

    // The session's words were delivered by `method`; `replaced` is the text
    // before the caret that joining them took the place of.
    void rememberDelivery(const std::string& text, InsertionStrategy method, std::optional<std::string> replaced);
    void rememberSelectionChange(SelectionChange change);
    void noteChange();
    // Nothing of the previous dictation is remembered any more.
    void forget() { memory_.set(PreviousDictationMemory()); }
    bool canUndo();
    Task<PreviousDictationOutcome> undo();
    // Runs the transcript as a spoken command on the previous dictation and
    // shows its answer on the pill; false: it is no command, and its words
    // are to be typed.
    Task<bool> runStandaloneCommand(StageTicket stage, std::string text) {
        return runCommand(self_, stage, std::move(text));
    }

private:
    using Weak = std::weak_ptr<PreviousDictationKeeper>;

    SecureFieldState secureFieldState() const;
    Task<bool> isInsertionBlocked(std::optional<std::string> bundleIdentifier);
    bool isCommandFresh(StandaloneCommand command, const PreviousDictationMemory& memory, Date now,
                        const std::optional<std::string>& bundleIdentifier) const;
    static Task<bool> runCommand(Weak weak, StageTicket stage, std::string text);
    static Task<PreviousDictationOutcome> runUndo(Weak weak);

    AppSettings& settings_;
    const std::shared_ptr<FrontmostApplicationProviding> frontmost_;
    const std::shared_ptr<SessionDesktop> desktop_;
    const std::shared_ptr<PersonalizationReading> personalization_;
    const std::shared_ptr<PillPresenting> pill_;
    const std::shared_ptr<SoundCuePlaying> sounds_;
    SessionStageHost& host_;
    Weak self_;
    const platform::Logger log_{"Coordinator"};

    Observable<PreviousDictationMemory> memory_;
    PreviousDictationField* field_ = nullptr;
};

} // namespace quillotte
