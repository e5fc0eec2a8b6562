#pragma once

#include "DictationCleanup/Commands/SelectionCommand.h"
#include "DictationCleanup/EditByVoice/EditRewriting.h"
#include "DictationCleanup/Previous/SelectionChange.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionError.h"
#include "Platform/Language/NameTagger.h"
#include "ZudavavozIze/EditByVoice/EditApplying.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// Carries out one routed edit of the held selection: a command on it, a
// replacement word or sentence, or an instruction for the rewriter. It shows
// the text it is about to paste in `replacement` and answers with what came
// of it; the edit-by-voice controller turns the answer into its phase, its
// outcome record and its hooks.
//
// Owned by that controller, whose state it reads at each step (the
// controller may clear it while a step waits) and which keeps itself alive
// across every call. Main executor only.
class SelectionEditor final {
public:
    struct Dependencies {
        std::shared_ptr<EditRewriting> rewriter;
        std::shared_ptr<EditApplying> applier;
        std::shared_ptr<platform::NameTagger> nameTagger;
    };
    // The owner's state the edits work on.
    struct Target {
        const Observable<std::string>& selection;
        // The sentence around the selection.
        const std::string& sentence;
        Observable<std::string>& replacement;
    };
    struct Result {
        std::string intent;
        std::string reason;
        bool spelled = false;
        bool modelSkipped = true;
        // What now stands where the selection was; absent when nothing changed.
        std::optional<std::string> changed;
        SelectionChange::Kind kind = SelectionChange::Kind::command;
        // Shown when nothing changed.
        std::string failureMessage;
    };
    using DictionaryWords = std::function<Task<std::set<std::string>>()>;

    SelectionEditor(Dependencies dependencies, Target target);
    SelectionEditor(const SelectionEditor&) = delete;
    SelectionEditor& operator=(const SelectionEditor&) = delete;

    Task<Result> applyCommand(SelectionCommand command);
    // `dictionaryWords` gives the words whose capitals a replacement keeps.
    Task<Result> applyReplacement(std::string transcript, DictionaryWords dictionaryWords);
    Task<Result> applyInstruction(std::string transcript);

private:
    std::optional<std::string> replacementWord(std::string_view heard, const std::set<std::string>& dictionary) const;
    std::string pasteFailureMessage(const InsertionError& error) const;

    Dependencies d_;
    Target t_;
};

} // namespace quillotte
