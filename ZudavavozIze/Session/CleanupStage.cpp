/*
 * Runs the clean-up of one transcript as a coroutine: settle the text before the caret, build the
 * context, call the engine under a deadline, check the result and report it. The session record
 * belongs to the listener, so the stage reads it through active() and writes through
 * updateActive(). Each wait can outlast the stage ticket, so currency is checked again before
 * results are written or reported. A run that stays current ends in exactly one success or failure
 * event; a cancelled or superseded one ends without any.
 */
#include "ZudavavozIze/Session/CleanupStage.h"

#include "DictationCleanup/Delivery/DictationCleanupContext.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insertion/CaretContextPolicy.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Bounds the engine's cleanUp call alone; the caret reading before it and the identifier query
// after it run outside this limit.
constexpr Duration cleanupLimit = seconds(8);

} // namespace

CleanupStage::CleanupStage(Collaborators c, CleanupStageListener& listener)
    : main_(c.main), continuousClock_(c.continuousClock), settings_(c.settings), frontmost_(std::move(c.frontmost)),
      caretContext_(std::move(c.caretContext)), listener_(listener) {}

// Depends on its arguments only. With a session, alreadyWritten is what runCleanup stored just
// before, so the caret reading has to be settled first.
CleanupContext CleanupStage::contextFor(const std::optional<ActiveSession>& session, const AppSettings& settings) {
    DictationCleanupContext::Input input;
    input.addsPunctuation = settings.addsPunctuation.get();
    if (session) {
        input.kind = session->appCategory;
        input.dictionaryTerms = session->personalization.dictionaryTerms;
        input.transcriptHasPunctuation = session->transcriptHasPunctuation;
        input.targetBundleIdentifier = session->bundleIdentifier;
        input.mishearings = session->personalization.mishearings;
        input.disabledBuiltInRules = session->personalization.disabledBuiltInRules;
        input.ownRules = session->personalization.ownRules(session->appCategory);
        input.alreadyWritten = session->alreadyWritten;
    } else {
        input.kind = settings.defaultToneProfile.get();
        // Nothing was heard yet; a recogniser's own question marks count.
        input.transcriptHasPunctuation = true;
    }
    return DictationCleanupContext::make(std::move(input));
}

// The table is built from the settings on each call, so an override edited during the hold shows
// up as a difference when runCleanup compares it with the early reading.
std::optional<InsertionStrategy> CleanupStage::insertionOverrideFor(const std::string& bundleIdentifier) const {
    const auto table = AppSettings::insertionOverrideTable(settings_.insertionOverrides.get());
    if (auto found = table.find(bundleIdentifier); found != table.end()) return found->second;
    return std::nullopt;
}

void CleanupStage::readCaretContextAhead(std::uint64_t session) {
    const std::optional<ActiveSession>& active = listener_.active();
    if (!active || !caretContext_) return;
    // The lambda captures nothing and takes everything by value: the arguments then live in the
    // coroutine frame, while captures would die with the lambda object when this function returns.
    auto read = [](std::shared_ptr<CaretContextReading> reader, std::string bundleIdentifier, bool forbidden,
                   std::optional<InsertionStrategy> override) -> Task<std::optional<std::string>> {
        std::optional<std::string> text = co_await reader->caretContext(bundleIdentifier, forbidden, override);
        co_return text;
    };
    const std::optional<InsertionStrategy> override = insertionOverrideFor(active->bundleIdentifier);
    const bool forbidden = active->personalization.blocksInsertion;
    TaskHandle<std::optional<std::string>> reading =
        spawn(main_, read(caretContext_, active->bundleIdentifier, forbidden, override));
    // The question is stored beside the handle so that runCleanup can compare it later. A new
    // reading replaces the one kept before.
    caretContextAhead_ = CaretContextAhead{session, active->bundleIdentifier, forbidden, override, std::move(reading)};
}

Task<void> CleanupStage::runCleanup(Weak weak, StageTicket stage, std::string transcript) {
    auto self = weak.lock();
    if (!self) co_return;
    CleanupStageListener& listener = self->listener_;

    // The text before the caret: the reading begun during the capture when
    // it asked the same, else a new one.
    const std::optional<ActiveSession>& active = listener.active();
    if (active && !active->isStandaloneCommand) {
        const std::string bundleIdentifier = active->bundleIdentifier;
        const bool blocks = active->personalization.blocksInsertion;
        const std::optional<InsertionStrategy> override = self->insertionOverrideFor(bundleIdentifier);
        // (An application left during the hold would not be read now.)
        std::optional<TaskHandle<std::optional<std::string>>> ahead;
        // Example: the reading began for application A and the user switched to B before key-up.
        // The frontmost identifier is then B, the comparison with A fails, and the reader is asked
        // again for A.
        if (const auto& a = self->caretContextAhead_;
            a && a->session == stage.session && a->bundleIdentifier == bundleIdentifier &&
            a->readingForbidden == blocks && a->insertionOverride == override &&
            self->frontmost_->frontmostBundleIdentifier() == bundleIdentifier) {
            // The handle is copied out, so the wait below does not depend on caretContextAhead_,
            // which may be forgotten or replaced meanwhile.
            ahead = a->reading;
        }
        std::shared_ptr<CaretContextReading> reader = self->caretContext_;
        // The strong handle is given up before each wait, so a pending call does not keep the
        // owner alive through it. After the wait it must be locked again before the listener or a
        // member is touched.
        self.reset();
        std::optional<std::string> before;
        if (ahead) {
            std::optional<std::string> read = co_await ahead->value();
            before = std::move(read);
        } else {
            std::optional<std::string> read = co_await reader->caretContext(bundleIdentifier, blocks, override);
            before = std::move(read);
        }
        self = weak.lock();
        if (!self) co_return;
        const CaretContextPolicy::Reading reading = CaretContextPolicy::reading(
            before, listener.previousDictation().record, std::string_view(bundleIdentifier), listener.dateNow());
        // The reading may arrive after the session has moved on; writing it then would put one
        // session's caret text into another's record.
        if (listener.isCurrentStage(stage)) {
            listener.updateActive([&reading](ActiveSession& s) {
                s.textBeforeCaret = reading.textBeforeCaret;
                s.alreadyWritten = reading.alreadyWritten;
            });
        }
    }
    if (isCancelled() || !listener.isCurrentStage(stage)) co_return;

    CleanupContext context = contextFor(listener.active(), self->settings_);
    ContinuousClock* clock = self->continuousClock_;
    const Instant start = clock->now();
    // This local pointer keeps the engine alive during the call even if the listener's engine is
    // exchanged.
    std::shared_ptr<CleanupEngine> engine = listener.cleanupEngine();
    self.reset();
    tl::expected<std::string, DeadlineError<CleanupFailure>> cleaned =
        co_await runWithDeadline(*clock, cleanupLimit, engine->cleanUp(transcript, context));
    self = weak.lock();
    // A cancelled stage has been given up by whoever cancelled it (Escape,
    // the pill's action, the next stage); it reports nothing of its own: a
    // late failure would send the raw text of a session already moved on.
    if (!self || isCancelled() || !listener.isCurrentStage(stage)) co_return;
    const Duration took = clock->now() - start;
    // Recorded before the outcome is looked at, so failed and timed-out runs carry a duration too.
    listener.updateActive([took](ActiveSession& s) { s.cleanupDuration = took; });
    if (!cleaned) {
        const DeadlineError<CleanupFailure>& error = cleaned.error();
        if (std::holds_alternative<TimedOut>(error)) {
            listener.applyEvent(SessionEvent::cleanupFailed(CleanupFailure::timedOut()));
        } else if (const auto* failure = std::get_if<CleanupFailure>(&error)) {
            listener.applyEvent(SessionEvent::cleanupFailed(*failure));
        } else {
            listener.applyEvent(SessionEvent::cleanupFailed(CleanupFailure::other("unknown")));
        }
        co_return;
    }
    std::shared_ptr<CleanupEngine> current = listener.cleanupEngine();
    self.reset();
    std::string effective = co_await current->effectiveIdentifier();
    self = weak.lock();
    if (!self || isCancelled() || !listener.isCurrentStage(stage)) co_return;
    listener.updateActive([&effective](ActiveSession& s) { s.cleanupEngineIdentifier = effective; });
    std::vector<SnippetPlaceholder> placeholders;
    if (listener.active()) placeholders = listener.active()->placeholders;
    // Example: with two placeholders in the session and only one token left in the cleaned text,
    // the text is dropped and the event reports droppedContent.
    if (SnippetMatcher::allTokensPresent(*cleaned, placeholders)) {
        const std::string text = *cleaned;
        // The text goes into the record before the event is applied, so whatever the event sets
        // off already finds it there.
        listener.updateActive([&text](ActiveSession& s) { s.cleanedText = text; });
        listener.applyEvent(SessionEvent::cleanupSucceeded(text));
    } else {
        self->log_.notice("a snippet token did not survive clean-up, inserting the raw text");
        listener.applyEvent(
            SessionEvent::cleanupFailed(CleanupFailure::postCheckRejected(PostCheckRejection::droppedContent)));
    }
}

} // namespace quillotte
