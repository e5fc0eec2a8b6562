/*
 * Takes the words of a dictation from finished text to the focused application. prepare() applies
 * replacements and snippets and joins the result onto the text before the caret; insert() then
 * runs it through an insertion chain under a time limit and reports the result to the listener,
 * but only while its stage ticket is still current. Each chain is built fresh from the settings
 * and the personal data's block. The last delivered text is kept so that pasteLastDictation() can
 * insert it again. Tasks hold the stage weakly, so attach() has to come before insert() or
 * pasteLastDictation().
 */
#include "ZudavavozIze/Session/InsertionStage.h"

#include "DictationCleanup/Delivery/DictationTextPreparation.h"
#include "DictationCleanup/Previous/PreviousDictationCommands.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Utf8.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Session/CleanupStage.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <functional>

namespace quillotte {

namespace {

// Bounds the wait in insertThroughChain() and in the insert step; pasteLastDictation() awaits its
// chain without it.
constexpr Duration insertionLimit = seconds(5);

// Wraps the chain's plain outcome in an expected, so that a deadline or an error can travel beside
// it in the callers. The parameters are taken by value because a coroutine keeps its own copies
// across suspension, where references could outlive what they point to.
Task<tl::expected<InsertionOutcome, AnyError>> chainInsert(InsertionChain chain, std::string text,
                                                           InsertionTarget target) {
    InsertionOutcome outcome = co_await chain.insert(std::move(text), std::move(target));
    co_return outcome;
}

// Today in the user's abbreviated date style, without the time ("Jan 5, 2024").
std::string abbreviatedDate(Date date) { return DateFormat::abbreviated(date, TimeZone::current()); }

} // namespace

// self_ stays empty here. Until attach() fills it, locking it gives nothing, and the tasks of
// insert() and pasteLastDictation() end without inserting.
InsertionStage::InsertionStage(Collaborators c, InsertionStageListener& listener)
    : main_(c.main), continuousClock_(c.continuousClock), settings_(c.settings), inserters_(std::move(c.inserters)),
      frontmost_(std::move(c.frontmost)), desktop_(std::move(c.desktop)),
      personalization_(std::move(c.personalization)), sounds_(std::move(c.sounds)),
      nameTagger_(std::move(c.nameTagger)), listener_(listener) {}

// Looks only at the per-application table: an application without a row, or with a row for another
// strategy, gives false. The global copy-only mode is a separate setting that callers have to
// check themselves.
bool InsertionStage::isCopyOnlyApplication(const AppSettings& settings, const std::string& bundleIdentifier) {
    const auto table = AppSettings::insertionOverrideTable(settings.insertionOverrides.get());
    auto found = table.find(bundleIdentifier);
    return found != table.end() && found->second == InsertionStrategy::copyOnly;
}

// Splits only the second string of each pair at white space; the first is ignored. ("nyc", "New
// York") gives "New" and "York", and a word found in several entries is kept once because the
// result is a set.
std::set<std::string> InsertionStage::wordsOfEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::set<std::string> words;
    for (const auto& entry : entries) {
        std::vector<UnicodeScalar> current;
        for (UnicodeScalar scalar : decodeScalars(entry.second)) {
            if (isWhiteSpace(scalar)) {
                // The empty check keeps leading, trailing and doubled spaces from adding an empty
                // word.
                if (!current.empty()) words.insert(encodeScalars(current));
                current.clear();
            } else {
                current.push_back(scalar);
            }
        }
        // The last word has no white space after it, so the loop above has not stored it yet.
        if (!current.empty()) words.insert(encodeScalars(current));
    }
    return words;
}

SecureFieldState InsertionStage::secureFieldState() const {
    return desktop_ ? desktop_->secureFieldState() : SecureFieldState{};
}

// Takes the block from the running session's personal data; without a session nothing is blocked.
// pasteLastDictation() uses the other overload, since it can run when no session is active and
// asks the personal data itself.
InsertionChain InsertionStage::makeInsertionChain(const std::optional<std::string>& bundleIdentifier) const {
    const std::optional<ActiveSession>& active = listener_.active();
    return makeInsertionChain(bundleIdentifier, active && active->personalization.blocksInsertion);
}

// Settings are read at this moment, so a change made afterwards reaches the next chain and not one
// already built.
InsertionChain InsertionStage::makeInsertionChain(const std::optional<std::string>& bundleIdentifier,
                                                  bool blockedByPersonalData) const {
    InsertionChain chain;
    chain.inserters = inserters_;
    chain.defaultStrategy = settings_.defaultInsertionStrategy.get();
    chain.overrides = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    // Written after the table is loaded, so the block replaces whatever strategy the user's own
    // row gave this application.
    if (blockedByPersonalData && bundleIdentifier) chain.overrides[*bundleIdentifier] = InsertionStrategy::copyOnly;
    chain.copyOnlyMode = settings_.copyOnlyMode.get();
    chain.log = platform::Logger("InsertionChain");
    return chain;
}

// The target and the chain are settled at the call, before any waiting. The returned task carries
// them as its own values and takes only the clock from the stage.
Task<bool> InsertionStage::insertThroughChain(std::string text) {
    const std::optional<std::string> bundleIdentifier = frontmost_->frontmostBundleIdentifier();
    InsertionChain chain = makeInsertionChain(bundleIdentifier);
    InsertionTarget target{bundleIdentifier, false, false};
    // The lambda captures nothing and gets everything as arguments: captures live in the lambda
    // object, which is gone at the end of this statement, while parameters are kept in the
    // coroutine's frame.
    return [](ContinuousClock* clock, InsertionChain c, std::string t, InsertionTarget to) -> Task<bool> {
        tl::expected<InsertionOutcome, DeadlineError<AnyError>> outcome =
            co_await runWithDeadline(*clock, insertionLimit, chainInsert(std::move(c), std::move(t), std::move(to)));
        // Running out of time, an error and a blocked outcome all give false, just like a copy:
        // true means that a strategy other than copy-only reported the text inserted.
        if (!outcome) co_return false;
        const auto* inserted = outcome->getIf<InsertionOutcome::Inserted>();
        co_return inserted && inserted->strategy != InsertionStrategy::copyOnly;
    }(continuousClock_, std::move(chain), std::move(text), std::move(target));
}

void InsertionStage::pasteLastDictation() {
    // A copy, so that forgetLastInsertedText() or a newer dictation cannot change the text while
    // the task waits.
    const std::string text = lastInsertedText_.get();
    if (text.empty()) return;
    // The frontmost application is read before the task starts, so the block is looked up for the
    // same identifier that the chain is built for.
    InsertionTarget target{frontmost_->frontmostBundleIdentifier(), false, false};
    // The application the personal data marks as never typed into gets the
    // text on the clipboard here too, as after a dictation: typing into it
    // would be input handled unsafely.
    spawnDetached(main_,
                  [](Weak weak, std::shared_ptr<PersonalizationReading> personalization, std::string t,
                     InsertionTarget to) -> Task<void> {
                      bool blocked = false;
                      if (personalization && to.bundleIdentifier)
                          blocked = co_await personalization->blocksInsertion(*to.bundleIdentifier);
                      // Locked only after the personal data has answered, so that wait does not
                      // keep the stage alive. If the stage went away meanwhile, nothing is pasted.
                      const std::shared_ptr<InsertionStage> self = weak.lock();
                      if (!self) co_return;
                      InsertionChain chain = self->makeInsertionChain(to.bundleIdentifier, blocked);
                      (void)co_await chain.insert(std::move(t), std::move(to));
                  }(self_, personalization_, text, std::move(target)));
}

void InsertionStage::copyToPasteboard(const std::string& text, bool secret, std::function<void()> whenSecretGone) {
    std::shared_ptr<TextInserter> copier;
    // Uses the first copy-only inserter in the list. With none, nothing is copied and
    // whenSecretGone is not called.
    for (const auto& inserter : inserters_) {
        if (inserter->strategy() == InsertionStrategy::copyOnly) {
            copier = inserter;
            break;
        }
    }
    if (!copier) return;
    // A text meant for a password field is copied concealed and taken away again: kept plain it would be
    // input handled unsafely.
    if (auto clipboard = std::dynamic_pointer_cast<CopyOnlyInserter>(copier); clipboard && secret) {
        spawnDetached(
            main_,
            [](std::shared_ptr<CopyOnlyInserter> inserter, std::string t, std::function<void()> gone) -> Task<void> {
                (void)co_await inserter->insertSecret(std::move(t), std::move(gone));
            }(clipboard, text, std::move(whenSecretGone)));
        return;
    }
    // An inserter is handed the text alone; the copy-only inserter has no use for the session's target.
    spawnDetached(main_, [](std::shared_ptr<TextInserter> inserter, std::string t) -> Task<void> {
        (void)co_await inserter->insert(std::move(t));
    }(copier, text));
}

// --- Shaping the text ---

std::optional<std::string>
InsertionStage::clipboardForSnippets(const std::vector<SnippetPlaceholder>& placeholders) const {
    // The pasteboard is read only when a placeholder asks for its text. An unused clipboard and a
    // missing desktop both give nothing, which prepare() turns into an empty string.
    if (!DictationTextPreparation::readsClipboard(placeholders) || !desktop_) return std::nullopt;
    return desktop_->pasteboardText();
}

// Gathers what the joining needs: the text before the caret, the words the dictionary knows, the
// previous dictation and whether the field may be touched.
SentenceJoin::Continued InsertionStage::joinWithTextBeforeCaret(const std::string& text) {
    const std::optional<std::string> frontmost = frontmost_->frontmostBundleIdentifier();
    const std::optional<ActiveSession>& session = listener_.active();
    std::optional<std::string> before;
    if (session) before = session->textBeforeCaret;
    const CleanupContext context = CleanupStage::contextFor(session, settings_);
    std::vector<std::pair<std::string, std::string>> entries;
    // A rule without a spoken side gets an empty one here, which makes no difference because
    // wordsOfEntries() reads only the written side.
    for (const DictionaryRule& rule : DictionaryRules::parse(context.dictionaryTerms)) {
        entries.emplace_back(rule.spoken.value_or(std::string()), rule.written);
    }
    const std::set<std::string> known = wordsOfEntries(entries);
    std::optional<std::string> target;
    // The target is set only while the session's application is still in front. If the user has
    // switched to another one, it stays empty and the copy-only table is not consulted either.
    if (session && frontmost && session->bundleIdentifier == *frontmost) target = frontmost;
    const bool blocks = session && session->personalization.blocksInsertion;
    const SecureFieldState secure = secureFieldState();
    const bool copyOnly = settings_.copyOnlyMode.get();
    const bool copyOnlyApp = target && isCopyOnlyApplication(settings_, *target);
    // Captures values and not the stage, so each call answers from the state read above, even if
    // the focus or a setting changes later.
    auto isBlocked = [secure, target, blocks, copyOnly, copyOnlyApp] {
        return PreviousDictationCommands::isBlockedField(secure.secureInputOn, secure.focusedFieldIsSecure, target,
                                                         blocks || copyOnly || copyOnlyApp);
    };
    std::function<void()> willJoin = [this] { listener_.runBeforeStandaloneCommand(); };
    return SentenceJoin::join(text, before, known, SentenceContinuation::nameTest(*nameTagger_),
                              listener_.previousDictation().record, listener_.dateNow(), target, isBlocked,
                              listener_.previousDictationField(), willJoin);
}

InsertionStage::Prepared InsertionStage::prepare(std::string text, bool isRaw) {
    // A reference to the listener's optional, which may be empty: without a session there are no
    // replacement rules and no placeholders, and the text still goes through preparation and
    // joining.
    const std::optional<ActiveSession>& session = listener_.active();
    DictationTextPreparation::Input input;
    input.text = std::move(text);
    input.isRaw = isRaw;
    // The clean-up context is needed only for a raw transcript, where the clean-up's own rules
    // still have to be applied.
    if (isRaw) input.context = CleanupStage::contextFor(session, settings_);
    if (session) {
        input.replacementRules = session->personalization.replacementRules;
        input.placeholders = session->placeholders;
    }
    // Formatting the date costs milliseconds; only a snippet that shows it needs it.
    input.snippetContext = SnippetContext{
        clipboardForSnippets(input.placeholders).value_or(std::string()),
        DictationTextPreparation::showsDate(input.placeholders) ? abbreviatedDate(listener_.dateNow()) : std::string()};
    DictationTextPreparation::Prepared prepared = DictationTextPreparation::prepare(input);
    Prepared result;
    result.text = std::move(prepared.text);
    result.snippetIdentifiers = std::move(prepared.snippetIdentifiers);
    // The joining below changes only the head of the text.
    result.charactersAfterCaret = prepared.charactersAfterCaret;
    // A standalone command keeps its text as prepared. Otherwise joining may change the start of
    // the text, and what it took the place of is kept for delivered().
    if (!(listener_.active() && listener_.active()->isStandaloneCommand)) {
        SentenceJoin::Continued joined = joinWithTextBeforeCaret(result.text);
        result.text = joined.result.text;
        result.replaced = joined.replaced;
    }
    return result;
}

// --- The insert step ---

Task<void> InsertionStage::insert(StageTicket stage, Prepared prepared) {
    // The session's own application is the target here, not the frontmost one as in
    // insertThroughChain().
    std::optional<std::string> bundleIdentifier;
    if (listener_.active()) bundleIdentifier = listener_.active()->bundleIdentifier;
    InsertionChain chain = makeInsertionChain(bundleIdentifier);
    InsertionTarget target{bundleIdentifier, false, false};
    // This method is not a coroutine itself: chain and target are fixed when it is called, and the
    // task it returns gets the weak handle in place of this.
    return runInsertion(self_, stage, std::move(chain), std::move(target), std::move(prepared));
}

Task<void> InsertionStage::runInsertion(Weak weak, StageTicket stage, InsertionChain chain, InsertionTarget target,
                                        Prepared prepared) {
    auto self = weak.lock();
    if (!self) co_return;
    InsertionStageListener& listener = self->listener_;
    const std::string& text = prepared.text;
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    // Released for the wait, so a slow application does not keep the stage alive. The listener
    // reference is used again only after a new lock has succeeded.
    self.reset();
    tl::expected<InsertionOutcome, DeadlineError<AnyError>> outcome =
        co_await runWithDeadline(*clock, insertionLimit, chainInsert(std::move(chain), text, std::move(target)));
    self = weak.lock();
    // The order matters: the listener is asked only once the stage is known to exist. A cancelled
    // or outdated stage leaves without recording anything, so it cannot write into a session that
    // has moved on.
    if (!self || isCancelled() || !listener.isCurrentStage(stage)) co_return;
    // Taken before the caret is moved back, so the recorded duration covers the insertion alone.
    const Duration took = clock->now() - start;
    listener.updateActive([took](ActiveSession& s) { s.insertionDuration = took; });
    // Null for a deadline, an error and a blocked outcome alike; all of them go on to the handling
    // at the end.
    const InsertionOutcome::Inserted* inserted = outcome ? outcome->getIf<InsertionOutcome::Inserted>() : nullptr;
    if (inserted) {
        const InsertionStrategy strategy = inserted->strategy;
        // With copy-only the text went to the clipboard and not into the field, so there is no
        // caret behind it to move.
        if (prepared.charactersAfterCaret > 0 && strategy != InsertionStrategy::copyOnly && self->desktop_) {
            // A snippet asked for the caret inside its text: the inserters
            // leave it after the text, so it goes back that far. Not dropped:
            // the snippet's caret would land in the wrong place.
            std::shared_ptr<SessionDesktop> desktop = self->desktop_;
            self.reset();
            co_await desktop->moveCaretBack(prepared.charactersAfterCaret);
            self = weak.lock();
            // Moving the caret was another wait, so stage and ticket are checked again before
            // anything is reported.
            if (!self || !listener.isCurrentStage(stage)) co_return;
        }
        listener.updateActive([strategy](ActiveSession& s) { s.insertionStrategy = std::string(rawValue(strategy)); });
        self->lastInsertedText_.set(text);
        listener.delivered(text, strategy, prepared.replaced);
        if (self->personalization_ && !prepared.snippetIdentifiers.empty()) {
            // The set counts a snippet once per dictation: identifiers A, A, B are recorded as A
            // and B.
            std::set<Uuid> used(prepared.snippetIdentifiers.begin(), prepared.snippetIdentifiers.end());
            // Detached, so that the store's write does not delay the end of the session. The task
            // owns the reader and the identifiers and needs nothing from the stage.
            spawnDetached(self->main_,
                          [](std::shared_ptr<PersonalizationReading> reader, std::set<Uuid> ids) -> Task<void> {
                              co_await reader->recordSnippetUse(std::move(ids));
                          }(self->personalization_, std::move(used)));
        }
        self->sounds_->play(SoundCue::done);
        const auto wordCount = static_cast<std::int64_t>(WordTokenizer::tokenize(text).words.size());
        listener.applyEvent(SessionEvent::insertionSucceeded(wordCount));
        std::optional<std::string> bundleIdentifier;
        if (listener.active()) bundleIdentifier = listener.active()->bundleIdentifier;
        listener.tellWordsLanded(text, strategy, bundleIdentifier);
        co_return;
    }
    // Blocked, failed or out of time: the text goes to the pasteboard, so
    // nothing of the dictation is lost.
    BlockedInsertionReason reason = BlockedInsertionReason::noStrategyAvailable();
    if (outcome) {
        if (const auto* blocked = outcome->getIf<InsertionOutcome::Blocked>()) reason = blocked->reason;
    }
    listener.updateActive([](ActiveSession& s) { s.insertionStrategy = "copyOnly"; });
    self->lastInsertedText_.set(text);
    // Nothing was typed, so no text before the caret was replaced, whatever prepared.replaced
    // holds. Snippet uses are not recorded on this path either.
    listener.delivered(text, InsertionStrategy::copyOnly, std::nullopt);
    self->sounds_->play(SoundCue::done, 0.6f);
    listener.applyEvent(SessionEvent::insertionBlocked(text, reason));
}

} // namespace quillotte
