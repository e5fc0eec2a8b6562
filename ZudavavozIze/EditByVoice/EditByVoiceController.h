/*
 * Models one edit as a state machine: the current step is a variant published through an
 * observable, next to the texts and flags that go with it, so a view can subscribe and read
 * everything back. Steps that may suspend are static coroutines. Those that carry an edit forward
 * take a shared Self, while the two delayed ones take a Weak. Collaborators come in through the
 * constructor and hooks are assigned afterwards. Two hooks have no default and must be set before
 * a road that awaits them is taken.
 */
#pragma once

#include "DictationCleanup/Commands/SelectionCommand.h"
#include "DictationCleanup/EditByVoice/EditRewriting.h"
#include "DictationCleanup/Previous/SelectionChange.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Insertion/InsertionError.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Language/NameTagger.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/EditByVoice/EditApplying.h"
#include "ZudavavozIze/EditByVoice/SelectionEditor.h"
#include "ZudavavozIze/EditByVoice/VoiceInstructionListening.h"
#include "ZudavavozIze/Selection/SelectionReading.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace quillotte {

// One edit by voice from chord down to the changed selection: reads the
// selection, has the instruction recorded and transcribed, routes the words
// (undo, a command on the selection, a replacement word, or an instruction
// for the rewriter), has the result pasted, and shows each step as a phase.
// Reports to the rest of the application only through its hooks.
//
// Main executor only; its tasks come back there. Made with make().
class EditByVoiceController final : public std::enable_shared_from_this<EditByVoiceController> {
public:
    // Holds one case at a time. Equality covers the case and its message, so failed("a") and
    // failed("b") are different phases, while two listening phases are equal.
    struct Phase {
        struct Idle { static constexpr std::string_view name = "idle"; friend bool operator==(Idle, Idle) = default; };
        struct NoSelection {
            static constexpr std::string_view name = "noSelection";
            friend bool operator==(NoSelection, NoSelection) = default;
        };
        struct Listening {
            static constexpr std::string_view name = "listening";
            friend bool operator==(Listening, Listening) = default;
        };
        struct Rewriting {
            static constexpr std::string_view name = "rewriting";
            friend bool operator==(Rewriting, Rewriting) = default;
        };
        struct Replaced {
            static constexpr std::string_view name = "replaced";
            friend bool operator==(Replaced, Replaced) = default;
        };
        // Carries its own words because they are not fixed: a spoken undo shows the message that
        // came back in its UndoResult.
        struct Done {
            static constexpr std::string_view name = "done";
            std::string message;
            friend bool operator==(const Done&, const Done&) = default;
        };
        struct Failed {
            static constexpr std::string_view name = "failed";
            std::string message;
            friend bool operator==(const Failed&, const Failed&) = default;
        };
        // Idle comes first, so a value-initialised Phase is idle. Comparing variants needs an
        // operator== on each alternative, which is why even the empty cases declare one.
        std::variant<Idle, NoSelection, Listening, Rewriting, Replaced, Done, Failed> value;

        static Phase idle() { return {Idle{}}; }
        static Phase noSelection() { return {NoSelection{}}; }
        static Phase listening() { return {Listening{}}; }
        static Phase rewriting() { return {Rewriting{}}; }
        static Phase replaced() { return {Replaced{}}; }
        static Phase done(std::string m) { return {Done{std::move(m)}}; }
        static Phase failed(std::string m) { return {Failed{std::move(m)}}; }
        // Tests the case alone: is<Phase::Done>() is true whatever the message says.
        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        // Null when another case is held. The pointer leads into this phase, so it must not be
        // kept after the phase is changed or destroyed.
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // The record of one finished attempt.
    struct Outcome {
        // The road the words took, such as "undo", "command", "correction" or "rewrite".
        std::string intent;
        // How that road ended, such as "inserted" or "pasteFailed". When the rewriter fails, this
        // is the description of its error.
        std::string reason;
        std::int64_t rawCharacters = 0;
        std::int64_t rawWords = 0;
        // True when the replacement was put together from letters spoken by their names.
        bool spelled = false;
        // False on the rewriter's road, also when the rewriter or the paste after it failed.
        bool modelSkipped = true;
        // The characterCount of the pasted text. It stays 0 for a failure, an undo and a deletion.
        std::int64_t inserted = 0;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // Both answers carry a text for the user: an undone one is shown as a done phase, a refused
    // one as a failure.
    struct UndoResult {
        bool undone = false;
        std::string message;
        static UndoResult undoneWith(std::string m) { return {true, std::move(m)}; }
        static UndoResult refused(std::string m) { return {false, std::move(m)}; }
        friend bool operator==(const UndoResult&, const UndoResult&) = default;
    };

    // The executor and the two clocks are held by reference, so they must outlive the controller.
    // The shared pointers keep their own objects alive.
    struct Dependencies {
        std::shared_ptr<SelectionReading> reader;
        std::shared_ptr<VoiceInstructionListening> listener;
        std::shared_ptr<EditRewriting> rewriter;
        std::shared_ptr<EditApplying> applier;
        // May be null. The test for names then answers false for every range, and capitals are
        // decided without it.
        std::shared_ptr<platform::NameTagger> nameTagger;
        MainExecutor& main;
        ContinuousClock& clock;
        const WallClock& wallClock;
        // Also how long the message of a successful spoken undo stays up.
        Duration noSelectionDwell = seconds(3);
        Duration revertDwell = seconds(6);
        // Listening ends by itself after this long, as if the chord came up:
        // a release the key watch missed must not keep the microphone open.
        Duration maximumListening = seconds(30);
    };

    static std::shared_ptr<EditByVoiceController> make(Dependencies dependencies);
    // Use make(); public for makeMainConfined.
    explicit EditByVoiceController(Dependencies d);

    Task<void> chordDown();
    Task<void> chordUp();
    Task<void> revert();
    void reset();
    // The chord's release will not come (the watch stopped or changed):
    // ends a listening attempt as its release would.
    void endOpenAttempt();

    std::string statusText() const;

    // --- Observable state ---
    Observable<Phase> phase{Phase::idle()};
    Observable<std::string> preview;
    // The text being edited, as it was read. The replacement road still needs it after the paste,
    // as the old wording for onCorrectionApplied, so the new text must not be written here before
    // that.
    Observable<std::string> selection;
    Observable<bool> showsPreviewCard{false};
    // Set before the paste is awaited, so it can hold a text that never arrived. Deletions and
    // undos empty it.
    Observable<std::string> replacement;
    Observable<bool> canRevert{false};
    Observable<std::vector<Outcome>> outcomes;

    bool listensForUndoOnly() const { return listensForUndoOnly_; }
    // Returned by reference, so copy it if it is needed after the controller's state may have
    // changed.
    const std::string& heldSelection() const { return heldSelection_; }

    // --- Hooks, set by the composing service ---
    std::function<void(bool)> onVisibilityChange = [](bool) {};
    std::function<void(bool)> onSessionChange = [](bool) {};
    // Receives the old text, then the new one. The replacement road calls it last, after the paste
    // has succeeded and the change has been remembered.
    std::function<void(std::string, std::string)> onCorrectionApplied = [](std::string, std::string) {};
    std::function<void(SelectionChange)> onSelectionChanged = [](SelectionChange) {};
    std::function<void()> onChangeReverted = [] {};
    std::function<bool()> listensForUndoWithNothingSelected = [] { return false; };
    // Has no default, and calling an empty std::function throws, so it must be set before a spoken
    // undo can run. It receives the held selection.
    std::function<Task<UndoResult>(std::string)> undoLastChange;
    // Must be set as well: the replacement road awaits it for every transcript, before it knows
    // whether the words will be used.
    std::function<Task<std::set<std::string>>()> dictionaryWords;

private:
    using Self = std::shared_ptr<EditByVoiceController>;
    using Weak = std::weak_ptr<EditByVoiceController>;

    void setPhase(Phase next);
    // The defaults describe an attempt that pasted nothing and did not use the rewriter. The
    // rewriter's road must therefore pass modelSkipped as false each time, on its failures too.
    void recordOutcome(std::string intent, std::string reason, std::string_view transcript, bool spelled = false,
                       bool modelSkipped = true, std::int64_t inserted = 0);
    // An empty text stands for a deletion.
    void rememberChange(std::string changed, SelectionChange::Kind kind);
    void scheduleDismiss(Duration after);
    void fail(std::string message);
    void endNoSelection();
    void succeedReplaced();
    Date now() const;

    // Self is passed by value, so the coroutine's frame owns a share and the controller lives
    // until the task ends, even if its other owners let go while it is suspended.
    static Task<void> chordDownTask(Self self);
    static Task<void> chordUpTask(Self self);
    static Task<void> revertTask(Self self);
    static Task<bool> startListening(std::shared_ptr<VoiceInstructionListening> listener);
    // A pending wait should not prolong the controller's life, hence the Weak. The clock comes
    // separately, so that sleeping needs no lock on the controller.
    static Task<void> dismissLater(Weak weak, ContinuousClock* clock, Duration after);
    static Task<void> endListeningLater(Weak weak, ContinuousClock* clock, Duration after, std::int64_t attempt);
    static Task<void> handleTranscript(Self self, std::string transcript);
    static Task<void> undoByVoice(Self self, std::string transcript);
    // Records what came of an edit and shows it.
    void finishEdit(SelectionEditor::Result result, std::string_view transcript);

    Dependencies d_;
    platform::Logger log_{"EditByVoice"};
    std::unique_ptr<SelectionEditor> editor_;
    TaskField<void> dismissTask_;
    TaskField<void> listeningLimitTask_;
    std::optional<TaskHandle<bool>> startTask_;
    // Goes with the selection into the choice of capitals and the matching of a respoken sentence.
    std::string sentence_;
    std::optional<std::string> targetBundleIdentifier_;
    std::string heldSelection_;
    bool listensForUndoOnly_ = false;
    std::int64_t attempt_ = 0;
};

inline std::string_view caseName(const EditByVoiceController::Phase& p) { return variantCaseName(p.value); }

} // namespace quillotte
