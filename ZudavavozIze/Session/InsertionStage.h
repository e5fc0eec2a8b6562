#pragma once

#include "DictationCleanup/Continuation/SentenceJoin.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetPlaceholder.h"
#include "Platform/Language/NameTagger.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"
#include "ZudavavozIze/Session/InsertionStageListener.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

class AppSettings;

// Getting the words into the field: the replacements, snippets and joining
// onto the text before the caret that shape them, the insertion chain within
// its time limit, and the pasteboard where the chain cannot type, so that
// nothing of a dictation is lost. Owned by the coordinator; its tasks hold it
// through the handle given to attach(), which keeps the owner alive while
// they run. Main executor only.
class InsertionStage {
public:
    struct Collaborators {
        MainExecutor& main;
        ContinuousClock* continuousClock;
        AppSettings& settings;
        std::vector<std::shared_ptr<TextInserter>> inserters;
        std::shared_ptr<FrontmostApplicationProviding> frontmost;
        // None: no pasteboard text, no secure field, the caret stays at the
        // end of inserted text.
        std::shared_ptr<SessionDesktop> desktop;
        std::shared_ptr<PersonalizationReading> personalization; // none without a store
        std::shared_ptr<SoundCuePlaying> sounds;
        std::shared_ptr<platform::NameTagger> nameTagger;
    };

    // The text to insert and what it came from.
    struct Prepared {
        std::string text;
        // The text before the caret that joining took the place of.
        std::optional<std::string> replaced;
        std::vector<Uuid> snippetIdentifiers;
        // Where a snippet's "{cursor}" put the caret, counted from the end.
        std::int64_t charactersAfterCaret = 0;
    };

    InsertionStage(Collaborators collaborators, InsertionStageListener& listener);
    InsertionStage(const InsertionStage&) = delete;
    InsertionStage& operator=(const InsertionStage&) = delete;
    void attach(std::weak_ptr<InsertionStage> self) { self_ = std::move(self); }

    // The table of the settings sends the application's text to the pasteboard only.
    static bool isCopyOnlyApplication(const AppSettings& settings, const std::string& bundleIdentifier);
    // The words of the written side of dictionary entries.
    static std::set<std::string> wordsOfEntries(const std::vector<std::pair<std::string, std::string>>& entries);

    // The session's text with its replacements and snippets applied (the
    // clean-up's own rules too when it is the raw transcript), joined onto
    // the text before the caret unless the session ran a spoken command.
    Prepared prepare(std::string text, bool isRaw);
    // The stage's body for the session's target, for the coordinator to run
    // as its stage task.
    Task<void> insert(StageTicket stage, Prepared prepared);
    // Through the chain into the frontmost application; false when the text
    // only reached the pasteboard.
    Task<bool> insertThroughChain(std::string text);
    void pasteLastDictation();
    // A secret (a text meant for a password field) is marked for
    // clipboard managers and taken off the clipboard again soon;
    // `whenSecretGone` runs on the main executor once it has left it.
    void copyToPasteboard(const std::string& text, bool secret = false, std::function<void()> whenSecretGone = {});

    const std::string& lastInsertedText() const { return lastInsertedText_.get(); }
    void forgetLastInsertedText() { lastInsertedText_.set(std::string()); }

private:
    using Weak = std::weak_ptr<InsertionStage>;

    InsertionChain makeInsertionChain(const std::optional<std::string>& bundleIdentifier) const;
    InsertionChain makeInsertionChain(const std::optional<std::string>& bundleIdentifier,
                                      bool blockedByPersonalData) const;
    SecureFieldState secureFieldState() const;
    std::optional<std::string> clipboardForSnippets(const std::vector<SnippetPlaceholder>& placeholders) const;
    SentenceJoin::Continued joinWithTextBeforeCaret(const std::string& text);
    static Task<void> runInsertion(Weak weak, StageTicket stage, InsertionChain chain, InsertionTarget target,
                                   Prepared prepared);

    MainExecutor& main_;
    ContinuousClock* continuousClock_;
    AppSettings& settings_;
    const std::vector<std::shared_ptr<TextInserter>> inserters_;
    const std::shared_ptr<FrontmostApplicationProviding> frontmost_;
    const std::shared_ptr<SessionDesktop> desktop_;
    const std::shared_ptr<PersonalizationReading> personalization_;
    const std::shared_ptr<SoundCuePlaying> sounds_;
    const std::shared_ptr<platform::NameTagger> nameTagger_;
    InsertionStageListener& listener_;
    Weak self_;

    Observable<std::string> lastInsertedText_;
};

} // namespace quillotte
