/*
 * Carries a finished transcript through clean-up and into the target application, and remembers
 * what was delivered. A clean-up stage reads the text before the caret, runs the clean-up engine
 * under a deadline and reports through session events; the insert step then prepares the text,
 * joins it to what stands before the caret and hands it to an insertion chain. Both stages are
 * coroutines that share one task slot, hold the coordinator weakly and carry a ticket naming the
 * stage they belong to. After a wait they lock the coordinator again and check the ticket before
 * touching the session. The remembered delivery feeds the next dictation's caret reading and
 * joining.
 */
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include "DictationCleanup/Delivery/DictationTextPreparation.h"
#include "DictationCleanup/Previous/PreviousDictationCommands.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insertion/CaretContextPolicy.h"
#include "DictationCore/Session/DictationDelivery.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <ctime>

namespace quillotte {

namespace {

// Past this limit the clean-up ends as a timeout, which reaches the session as an ordinary
// clean-up failure.
constexpr Duration cleanupLimit = seconds(8);
// Shared by the session's insert step and by insertThroughChain, so both give up on a stuck
// application after the same time.
constexpr Duration insertionLimit = seconds(5);
constexpr int tokenBudget = 4096;

// Wraps the outcome in an expected so that runWithDeadline can report a timeout beside it. The
// chain is a by-value parameter and so lives in the coroutine frame, which keeps it alive while
// its own insert is suspended.
Task<tl::expected<InsertionOutcome, AnyError>> chainInsert(InsertionChain chain, std::string text,
                                                           InsertionTarget target) {
    InsertionOutcome outcome = co_await chain.insert(std::move(text), std::move(target));
    co_return outcome;
}

// Today in the user's abbreviated date style, without the time ("Jan 5, 2024").
std::string abbreviatedDate(Date date) { return DateFormat::abbreviated(date, TimeZone::current()); }

} // namespace

// The table is built from the settings at each call, so a changed override counts at once. An
// application without an entry is not copy only here, whatever the default strategy says.
bool DictationSessionCoordinator::isCopyOnlyApplication(const std::string& bundleIdentifier) const {
    const auto table = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    auto found = table.find(bundleIdentifier);
    return found != table.end() && found->second == InsertionStrategy::copyOnly;
}

// Takes a snapshot of the settings: the chain may run for seconds, and a setting changed meanwhile
// does not reach it.
InsertionChain DictationSessionCoordinator::makeInsertionChain(const std::optional<std::string>& bundleIdentifier) const {
    InsertionChain chain;
    chain.inserters = inserters_;
    chain.defaultStrategy = settings_.defaultInsertionStrategy.get();
    chain.overrides = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    // Written after the user's table is loaded, so a block from personalization replaces an
    // override the user chose for the same application.
    if (active_.get() && active_.get()->personalization.blocksInsertion && bundleIdentifier) {
        chain.overrides[*bundleIdentifier] = InsertionStrategy::copyOnly;
    }
    chain.copyOnlyMode = settings_.copyOnlyMode.get();
    chain.log = platform::Logger("InsertionChain");
    return chain;
}

// Inserts text outside the stage machinery: no ticket, no session event and no remembered
// delivery. The result is true only when the text went in by a strategy other than copyOnly; a
// timeout, a blocked insertion and a mere copy all give false.
Task<bool> DictationSessionCoordinator::insertThroughChain(std::string text) {
    // This function is not itself a coroutine, so the frontmost application is fixed at the call
    // and not when the returned task gets to run.
    const std::optional<std::string> bundleIdentifier = frontmostBundleIdentifier();
    InsertionChain chain = makeInsertionChain(bundleIdentifier);
    InsertionTarget target{bundleIdentifier, false, false};
    // The lambda captures nothing and takes its data as parameters, because parameters are kept in
    // the coroutine frame while captures would die with the temporary lambda. It also keeps the
    // task free of `this`.
    return [](ContinuousClock* clock, InsertionChain c, std::string t, InsertionTarget to) -> Task<bool> {
        tl::expected<InsertionOutcome, DeadlineError<AnyError>> outcome =
            co_await runWithDeadline(*clock, insertionLimit, chainInsert(std::move(c), std::move(t), std::move(to)));
        if (!outcome) co_return false;
        const auto* inserted = outcome->getIf<InsertionOutcome::Inserted>();
        co_return inserted && inserted->strategy != InsertionStrategy::copyOnly;
    }(continuousClock_, std::move(chain), std::move(text), std::move(target));
}

// Inserts the last delivered text again into whatever application is frontmost now. The chain is
// filled from settings alone, so the running session has no say in it, and the outcome is dropped:
// neither the session state nor the remembered delivery changes.
void DictationSessionCoordinator::pasteLastDictation() {
    const std::string text = lastInsertedText_.get();
    if (text.empty()) return;
    InsertionChain chain;
    chain.inserters = inserters_;
    chain.defaultStrategy = settings_.defaultInsertionStrategy.get();
    chain.overrides = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    chain.copyOnlyMode = settings_.copyOnlyMode.get();
    InsertionTarget target{frontmostBundleIdentifier(), false, false};
    spawnDetached(main_, [](InsertionChain c, std::string t, InsertionTarget to) -> Task<void> {
        (void)co_await c.insert(std::move(t), std::move(to));
    }(std::move(chain), text, std::move(target)));
}

// --- Clean-up ---

CleanupContext DictationSessionCoordinator::makeCleanupContext() const {
    // Without an active session the context still works: it takes the tone from the default
    // profile and leaves the personal rules, terms and written text at their initial values.
    CleanupContext context;
    const std::optional<ActiveSession>& session = active_.get();
    context.tokenBudget = tokenBudget;
    context.addsPunctuation = settings_.addsPunctuation.get();
    context.questionMarkRule = QuestionMarkRule::questionMark;
    if (session) {
        context.appCategory = session->appCategory;
        context.dictionaryTerms = session->personalization.dictionaryTerms;
        context.targetBundleIdentifier = session->bundleIdentifier;
        context.mishearings = session->personalization.mishearings;
        context.disabledBuiltInRules = session->personalization.disabledBuiltInRules;
        // Own rules are picked by the session's application category, so the same dictation can be
        // cleaned by other rules in another kind of application.
        context.ownRules = session->personalization.ownRules(session->appCategory);
        context.alreadyWritten = session->alreadyWritten;
    } else {
        context.appCategory = settings_.defaultToneProfile.get();
    }
    return context;
}

// Replaces the running stage. The ticket is taken here and not inside the coroutine, so it names
// the phase that asked for the clean-up even if the session moves on before the coroutine starts.
void DictationSessionCoordinator::runCleanup(std::string transcript) {
    stageTask_.cancel();
    stageTask_.set(spawn(main_, runCleanupStage(weak_from_this(), currentStage(), std::move(transcript))));
}

// Works in three waits: the caret reading, the clean-up itself and the engine's identifier. The
// strong reference is dropped before each of them, so a slow engine cannot keep the coordinator
// alive, and the ticket is checked afterwards because the session may have ended in between.
Task<void> DictationSessionCoordinator::runCleanupStage(Weak weak, StageTicket stage, std::string transcript) {
    auto self = weak.lock();
    if (!self) co_return;

    // The text before the caret: the reading begun during the capture when
    // it asked the same, else a new one.
    const std::optional<ActiveSession>& active = self->active_.get();
    // A standalone command is not joined to the text around it, so reading the caret would only
    // cost time.
    if (active && !active->isStandaloneCommand) {
        // Copied out of the session because `active` refers into the coordinator, which may be
        // gone once the strong reference is released below.
        const std::string bundleIdentifier = active->bundleIdentifier;
        const bool blocks = active->personalization.blocksInsertion;
        const std::optional<InsertionStrategy> override = self->insertionOverrideFor(bundleIdentifier);
        // (An application left during the hold would not be read now.)
        std::optional<TaskHandle<std::optional<std::string>>> ahead;
        // The early reading is used only if it answers the same question: same session,
        // application, block and override. If the user changed the application's override between
        // the capture and now, the stored one differs and a new reading is made.
        if (const auto& a = self->caretContextAhead_; a && a->session == stage.session &&
                                                      a->bundleIdentifier == bundleIdentifier &&
                                                      a->readingForbidden == blocks && a->insertionOverride == override &&
                                                      self->frontmostBundleIdentifier() == bundleIdentifier) {
            ahead = a->reading;
        }
        std::shared_ptr<CaretContextReading> reader = self->caretContext_;
        self.reset();
        std::optional<std::string> before;
        if (ahead) {
            // Waits for the reading if it is still running; a finished one gives its value without
            // a second look at the application.
            std::optional<std::string> read = co_await ahead->value();
            before = std::move(read);
        } else {
            std::optional<std::string> read = co_await reader->caretContext(bundleIdentifier, blocks, override);
            before = std::move(read);
        }
        self = weak.lock();
        if (!self) co_return;
        // The policy weighs the text read against the previous delivery and the present time, so
        // the clock is asked after the wait and not before it.
        const CaretContextPolicy::Reading reading = CaretContextPolicy::reading(
            before, self->previousDictation_.get().record, std::string_view(bundleIdentifier), self->dateNow());
        if (self->isCurrentStage(stage)) {
            self->updateActive([&reading](ActiveSession& s) {
                s.textBeforeCaret = reading.textBeforeCaret;
                s.alreadyWritten = reading.alreadyWritten;
            });
        }
    }
    // Needed even when no caret reading took place, since the stage can be cancelled between being
    // spawned and getting here.
    if (isCancelled() || !self->isCurrentStage(stage)) co_return;

    // Must come after the caret reading is stored: the context copies alreadyWritten from the
    // session, and an earlier copy would lack it.
    const CleanupContext context = self->makeCleanupContext();
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    // The local shared pointer keeps this engine alive through the clean-up, even if the
    // coordinator goes away or takes another engine.
    std::shared_ptr<CleanupEngine> engine = self->cleanupEngine_;
    self.reset();
    tl::expected<std::string, DeadlineError<CleanupFailure>> cleaned =
        co_await runWithDeadline(*clock, cleanupLimit, engine->cleanUp(transcript, context));
    self = weak.lock();
    // A cancelled stage has been given up by whoever cancelled it (Escape,
    // the pill's action, the next stage); it reports nothing of its own.
    if (!self || isCancelled() || !self->isCurrentStage(stage)) co_return;
    const Duration took = clock->now() - start;
    // Stored before success and failure part ways, so a clean-up that failed or timed out has its
    // duration recorded too.
    self->updateActive([took](ActiveSession& s) { s.cleanupDuration = took; });
    if (!cleaned) {
        const DeadlineError<CleanupFailure>& error = cleaned.error();
        // The error is a variant of timeout, engine failure and anything else. Each ends in
        // cleanupFailed, which differs only in the reason it carries.
        if (std::holds_alternative<TimedOut>(error)) {
            self->applyTransition(SessionEvent::cleanupFailed(CleanupFailure::timedOut()));
        } else if (const auto* failure = std::get_if<CleanupFailure>(&error)) {
            self->applyTransition(SessionEvent::cleanupFailed(*failure));
        } else {
            self->applyTransition(SessionEvent::cleanupFailed(CleanupFailure::other("unknown")));
        }
        co_return;
    }
    std::shared_ptr<CleanupEngine> current = self->cleanupEngine_;
    self.reset();
    std::string effective = co_await current->effectiveIdentifier();
    self = weak.lock();
    // The identifier was one more wait, so the earlier checks no longer hold and are made again
    // before the session is written.
    if (!self || isCancelled() || !self->isCurrentStage(stage)) co_return;
    self->updateActive([&effective](ActiveSession& s) { s.cleanupEngineIdentifier = effective; });
    std::vector<SnippetPlaceholder> placeholders;
    if (self->active_.get()) placeholders = self->active_.get()->placeholders;
    // Snippets travel through the clean-up as tokens that are expanded later. If one is missing
    // from the answer its snippet has nowhere to go, so the whole answer is rejected and
    // cleanedText stays unset. With no placeholders there is nothing to miss.
    if (SnippetMatcher::allTokensPresent(*cleaned, placeholders)) {
        const std::string text = *cleaned;
        self->updateActive([&text](ActiveSession& s) { s.cleanedText = text; });
        self->applyTransition(SessionEvent::cleanupSucceeded(text));
    } else {
        self->log_.notice("a snippet token did not survive clean-up, inserting the raw text");
        self->applyTransition(
            SessionEvent::cleanupFailed(CleanupFailure::postCheckRejected(PostCheckRejection::droppedContent)));
    }
}

// The reading ahead and the clean-up stage both ask here, which makes their answers comparable
// when the stage decides whether the early reading still fits.
std::optional<InsertionStrategy> DictationSessionCoordinator::insertionOverrideFor(
    const std::string& bundleIdentifier) const {
    const auto table = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    if (auto found = table.find(bundleIdentifier); found != table.end()) return found->second;
    return std::nullopt;
}

// Starts the caret reading while the user is still speaking, so the clean-up stage may find it
// done. The inputs are stored beside the task for the stage to compare; nothing waits for the
// result here.
void DictationSessionCoordinator::readCaretContextAhead(std::uint64_t session) {
    const std::optional<ActiveSession>& active = active_.get();
    if (!active || !caretContext_) return;
    // Captures nothing: the reader and the strings are parameters, so they live in the coroutine
    // frame after this function has returned.
    auto read = [](std::shared_ptr<CaretContextReading> reader, std::string bundleIdentifier, bool forbidden,
                   std::optional<InsertionStrategy> override) -> Task<std::optional<std::string>> {
        std::optional<std::string> text = co_await reader->caretContext(bundleIdentifier, forbidden, override);
        co_return text;
    };
    const std::optional<InsertionStrategy> override = insertionOverrideFor(active->bundleIdentifier);
    const bool forbidden = active->personalization.blocksInsertion;
    TaskHandle<std::optional<std::string>> reading =
        spawn(main_, read(caretContext_, active->bundleIdentifier, forbidden, override));
    // Replaces the entry of an earlier session. The session number stored with it stops a later
    // stage from taking text read for another dictation.
    caretContextAhead_ = CaretContextAhead{session, active->bundleIdentifier, forbidden, override, std::move(reading)};
}

// --- The insert step ---

std::optional<std::string> DictationSessionCoordinator::clipboardForSnippets(
    const std::vector<SnippetPlaceholder>& placeholders) const {
    // The pasteboard is read only when a placeholder asks for it, so an ordinary dictation leaves
    // it alone.
    if (!DictationTextPreparation::readsClipboard(placeholders) || !desktop_) return std::nullopt;
    return desktop_->pasteboardText();
}

// Gathers what SentenceJoin needs to fit the text to what stands before the caret. The result
// holds the text to insert and, where there is one, the earlier text it replaced.
SentenceJoin::Continued DictationSessionCoordinator::joinWithTextBeforeCaret(const std::string& text) {
    const std::optional<std::string> frontmost = frontmostBundleIdentifier();
    const std::optional<ActiveSession>& session = active_.get();
    std::optional<std::string> before;
    if (session) before = session->textBeforeCaret;
    const CleanupContext context = makeCleanupContext();
    std::vector<std::pair<std::string, std::string>> entries;
    // A rule without a spoken form is still entered, with an empty first part, so that its written
    // word counts among the known words.
    for (const DictionaryRule& rule : DictionaryRules::parse(context.dictionaryTerms)) {
        entries.emplace_back(rule.spoken.value_or(std::string()), rule.written);
    }
    const std::set<std::string> known = wordsOfEntries(entries);
    std::optional<std::string> target;
    // The target is named only if the session's application is still in front. After a switch it
    // stays empty, so the join is not told that the previous text's application is at hand.
    if (session && frontmost && session->bundleIdentifier == *frontmost) target = frontmost;
    const bool blocks = session && session->personalization.blocksInsertion;
    const SecureFieldState secure = readSecureFieldState();
    const bool copyOnly = settings_.copyOnlyMode.get();
    const bool copyOnlyApp = target && isCopyOnlyApplication(*target);
    // Captures copies of values read just above, so every call during the join gives the answer of
    // the same moment.
    auto isBlocked = [secure, target, blocks, copyOnly, copyOnlyApp] {
        return PreviousDictationCommands::isBlockedField(secure.secureInputOn, secure.focusedFieldIsSecure, target,
                                                        blocks || copyOnly || copyOnlyApp);
    };
    // Lets the observers know before the join acts on the previous dictation. The captured `this`
    // is good for the length of the join, which returns its result directly.
    std::function<void()> willJoin = [this] {
        notifyObservers([](SessionObserver& o) { o.willRunStandaloneCommand(); });
    };
    return SentenceJoin::join(text, before, known, SentenceContinuation::nameTest(*nameTagger_),
                              previousDictation_.get().record, dateNow(), target, isBlocked, previousDictationField_,
                              willJoin);
}

// Prepares the text, records it in the session and starts the insertion stage. Final text skips
// preparation, snippets and joining and goes in as it stands; raw text is text that has not come
// through a successful clean-up.
void DictationSessionCoordinator::cleanUpAndInsert(std::string text, bool isRaw, bool isFinalText) {
    stageTask_.cancel();
    beginStageSignpost("inserting");
    setPreview(text, false);
    std::vector<Uuid> snippetIdentifiers;
    std::optional<std::string> replaced;
    // Where a snippet's "{cursor}" put the caret, counted from the end: the
    // joining below changes only the head of the text.
    std::int64_t charactersAfterCaret = 0;
    const std::optional<ActiveSession>& session = active_.get();
    if (!isFinalText) {
        DictationTextPreparation::Input input;
        input.text = std::move(text);
        input.isRaw = isRaw;
        // Only raw text gets the clean-up context, since cleaned text has already been through an
        // engine that was given it.
        if (isRaw) input.context = makeCleanupContext();
        // The placeholders must be in the input before the snippet context is built, because they
        // decide whether the clipboard and the date are fetched at all.
        if (session) {
            input.replacementRules = session->personalization.replacementRules;
            input.placeholders = session->placeholders;
        }
        // Formatting the date costs milliseconds; only a snippet that shows it needs it.
        input.snippetContext = SnippetContext{clipboardForSnippets(input.placeholders).value_or(std::string()),
                                              DictationTextPreparation::showsDate(input.placeholders)
                                                  ? abbreviatedDate(dateNow())
                                                  : std::string()};
        DictationTextPreparation::Prepared prepared = DictationTextPreparation::prepare(input);
        text = std::move(prepared.text);
        snippetIdentifiers = std::move(prepared.snippetIdentifiers);
        charactersAfterCaret = prepared.charactersAfterCaret;
        // A standalone command keeps its text unjoined, which matches the clean-up stage leaving
        // out the caret reading for it.
        if (!(active_.get() && active_.get()->isStandaloneCommand)) {
            SentenceJoin::Continued joined = joinWithTextBeforeCaret(text);
            text = joined.result.text;
            replaced = joined.replaced;
        }
    }
    // Preparation and clean-up can leave nothing worth typing, for instance after a dictation of
    // filler words. The session then ends by its own event, before a chain is built or a delivery
    // remembered.
    if (!DictationDelivery::meaningfulText(text)) {
        log_.info("nothing to insert: the dictation cleaned up to nothing");
        applyTransition(SessionEvent::finishedWithNothingToInsert());
        return;
    }
    std::optional<std::string> rejection;
    // A reason exists only while the state is the raw fallback, so it is read before any
    // transition of the insert step can replace that state.
    if (const auto* fallback = sessionState_.get().getIf<SessionState::RawFallback>(); fallback && isRaw) {
        rejection = fallback->reason.logName();
    }
    // Recorded before the attempt, so the session knows its text even if the insertion is blocked
    // or cut off.
    updateActive([&](ActiveSession& s) {
        s.insertedText = text;
        s.wasRawFallback = isRaw;
        if (rejection) s.rejectionReason = *rejection;
    });
    // Taken from the session and not from the frontmost application: overrides and blocks belong
    // to the application the dictation was meant for.
    std::optional<std::string> bundleIdentifier;
    if (active_.get()) bundleIdentifier = active_.get()->bundleIdentifier;
    InsertionChain chain = makeInsertionChain(bundleIdentifier);
    InsertionTarget target{bundleIdentifier, false, false};
    holdHistoryEntry();
    StageTicket stage = currentStage();
    // Final text gets a ticket without a phase, so its stage is not bound to the phase the session
    // happens to be in at this point.
    if (isFinalText) stage.phase.reset();
    stageTask_.set(spawn(main_, runInsertionStage(weak_from_this(), stage, std::move(chain), std::move(text),
                                                  std::move(target), std::move(replaced),
                                                  std::move(snippetIdentifiers), charactersAfterCaret)));
}

// Runs the chain under the deadline and then settles the session one of two ways: inserted, or
// left to the pasteboard. Both ways store the last text and the delivery before the transition, so
// whatever the transition sets off finds them up to date.
Task<void> DictationSessionCoordinator::runInsertionStage(Weak weak, StageTicket stage, InsertionChain chain,
                                                          std::string text, InsertionTarget target,
                                                          std::optional<std::string> replaced,
                                                          std::vector<Uuid> snippetIdentifiers,
                                                          std::int64_t charactersAfterCaret) {
    auto self = weak.lock();
    if (!self) co_return;
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    self.reset();
    // The text is copied into the chain because it is needed again below; the chain and the target
    // are not, so they are moved.
    tl::expected<InsertionOutcome, DeadlineError<AnyError>> outcome =
        co_await runWithDeadline(*clock, insertionLimit, chainInsert(std::move(chain), text, std::move(target)));
    self = weak.lock();
    if (!self || isCancelled() || !self->isCurrentStage(stage)) co_return;
    const Duration took = clock->now() - start;
    self->updateActive([took](ActiveSession& s) { s.insertionDuration = took; });
    // Null for a timeout, an error and a blocked insertion alike, so those three share the
    // fallback at the end. A successful copyOnly insertion is not null and counts as inserted.
    const InsertionOutcome::Inserted* inserted = outcome ? outcome->getIf<InsertionOutcome::Inserted>() : nullptr;
    if (inserted) {
        const InsertionStrategy strategy = inserted->strategy;
        // A snippet "Dear {cursor}, thanks" at the end of the text has 8 characters after the
        // caret, so the caret goes back 8. With copyOnly nothing was typed and there is no caret
        // to move.
        if (charactersAfterCaret > 0 && strategy != InsertionStrategy::copyOnly && self->desktop_) {
            // A snippet asked for the caret inside its text: the inserters
            // leave it after the text, so it goes back that far.
            std::shared_ptr<SessionDesktop> desktop = self->desktop_;
            self.reset();
            co_await desktop->moveCaretBack(charactersAfterCaret);
            self = weak.lock();
            if (!self || !self->isCurrentStage(stage)) co_return;
        }
        self->updateActive([strategy](ActiveSession& s) { s.insertionStrategy = std::string(rawValue(strategy)); });
        self->lastInsertedText_.set(text);
        // The replaced text goes along, so the record shows what this delivery took the place of.
        self->rememberDelivery(text, strategy, replaced);
        if (self->personalization_ && !snippetIdentifiers.empty()) {
            // The set drops repeats, so a snippet spoken twice in one dictation is reported once.
            // The report runs detached, and the end of the session does not wait for it.
            std::set<Uuid> used(snippetIdentifiers.begin(), snippetIdentifiers.end());
            spawnDetached(self->main_, [](std::shared_ptr<PersonalizationReading> reader, std::set<Uuid> ids) -> Task<void> {
                co_await reader->recordSnippetUse(std::move(ids));
            }(self->personalization_, std::move(used)));
        }
        self->sounds_->play(SoundCue::done);
        // Counted on the delivered text with snippets expanded, not on the transcript.
        const auto wordCount = static_cast<std::int64_t>(WordTokenizer::tokenize(text).words.size());
        self->applyTransition(SessionEvent::insertionSucceeded(wordCount));
        std::optional<std::string> bundleIdentifier;
        if (self->active_.get()) bundleIdentifier = self->active_.get()->bundleIdentifier;
        self->notifyObservers([&](SessionObserver& o) { o.wordsLanded(text, strategy, bundleIdentifier); });
        co_return;
    }
    // Blocked, failed or out of time: the text goes to the pasteboard, so
    // nothing of the dictation is lost.
    BlockedInsertionReason reason = BlockedInsertionReason::noStrategyAvailable();
    if (outcome) {
        if (const auto* blocked = outcome->getIf<InsertionOutcome::Blocked>()) reason = blocked->reason;
    }
    self->updateActive([](ActiveSession& s) { s.insertionStrategy = "copyOnly"; });
    self->lastInsertedText_.set(text);
    // Nothing reached the field, so no replaced text is recorded even if the join had meant to
    // replace some.
    self->rememberDelivery(text, InsertionStrategy::copyOnly, std::nullopt);
    // The same cue at lower volume sets a copied text apart from one that was typed.
    self->sounds_->playAtVolume(SoundCue::done, 0.6f);
    self->applyTransition(SessionEvent::insertionBlocked(text, reason));
}

// Overwrites the memory of the previous dictation; just the latest delivery is kept. The method is
// stored too, so a copied text can be told from one that stands in a field.
void DictationSessionCoordinator::rememberDelivery(const std::string& text, InsertionStrategy method,
                                                   std::optional<std::string> replaced) {
    LastDictationRecord record;
    record.text = text;
    const std::optional<ActiveSession>& session = active_.get();
    // An empty identifier is left out, so the record has no application instead of one with an
    // empty name.
    if (session && !session->bundleIdentifier.empty()) record.bundleID = session->bundleIdentifier;
    record.time = dateNow();
    record.method = method;
    record.isTombstone = false;
    record.replacedBefore = std::move(replaced);
    // A spoken full stop is looked for in the raw transcript, because clean-up may add or remove
    // the mark in the delivered text. Without a session the raw text is empty.
    const std::string raw = session ? session->rawTranscript : std::string();
    record.endsWithSpokenStop = SentenceJoin::spokenStop(raw, SpokenCommandOptions::standard().withStandaloneCommands(true));
    PreviousDictationMemory memory;
    memory.record = std::move(record);
    previousDictation_.set(std::move(memory));
}

// Goes straight to the first inserter whose strategy is copyOnly, past the chain with its
// overrides and default strategy. If no such inserter is registered the call does nothing.
void DictationSessionCoordinator::copyToPasteboard(const std::string& text) {
    std::shared_ptr<TextInserter> copier;
    for (const auto& inserter : inserters_) {
        if (inserter->strategy() == InsertionStrategy::copyOnly) {
            copier = inserter;
            break;
        }
    }
    if (!copier) return;
    spawnDetached(main_, [](std::shared_ptr<TextInserter> inserter, std::string t) -> Task<void> {
        (void)co_await inserter->insert(std::move(t));
    }(copier, text));
}

} // namespace quillotte
