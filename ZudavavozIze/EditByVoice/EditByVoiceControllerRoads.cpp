/*
 * Carries out the spoken words once their intent is known. The roads that change text work out the
 * result, publish it in replacement, await the applier, and then either fail or remember the
 * change and succeed. The undo road instead awaits a hook and shows the message it returns. Each
 * ending records one outcome before it is shown, so a new early return needs its own recordOutcome
 * and a visible ending.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceController.h"

#include "DictationCleanup/Capitalisation/ReplacementCapital.h"
#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"

namespace quillotte {

namespace {

using Template = EditByVoiceTemplate;
using Rejection = EditByVoiceTemplate::Rejection;

constexpr std::string_view deleteFailedMessage = "The selection could not be removed. Nothing was changed.";

// The returned test captures the shared pointer by value, so the tagger stays alive as long as the
// test does. A null tagger is dealt with up front, which lets the second lambda dereference it
// unchecked.
ReplacementCapital::NameInRange nameTestOf(const std::shared_ptr<platform::NameTagger>& tagger) {
    if (!tagger) return [](std::string_view, std::size_t, std::size_t) { return false; };
    return [tagger](std::string_view text, std::size_t start, std::size_t end) {
        return SentenceContinuation::startsWithNameInRange(*tagger, text, start, end);
    };
}

std::string sentenceOf(Rejection r) { return std::string(Template::sentence(r)); }

} // namespace

// Cleans the heard word and fits its capitals to the place it goes. It gives nullopt when cleaning
// leaves nothing, or when the word matches what is already selected; the caller reports both as
// not caught.
std::optional<std::string> EditByVoiceController::replacementWord(std::string_view heard,
                                                                  const std::set<std::string>& dictionary) const {
    const std::string cleaned = Template::cleanReplacement(heard);
    if (cleaned.empty()) return std::nullopt;
    const std::string key = Template::comparisonKey(cleaned);
    // An empty key is left out of the comparison: otherwise a word and a selection that both
    // reduce to nothing would count as the same word.
    if (!key.empty() && key == Template::comparisonKey(selection.get())) return std::nullopt;
    return ReplacementCapital::apply(cleaned, selection.get(), sentence_, dictionary, nameTestOf(d_.nameTagger));
}

Task<void> EditByVoiceController::undoByVoice(Self self, std::string transcript) {
    // Only a shorthand. It is self, held in the coroutine's frame, that keeps the object valid
    // after each co_await.
    EditByVoiceController& c = *self;
    // Cleared before the wait, so the flag is down whichever way the undo ends.
    c.listensForUndoOnly_ = false;
    const UndoResult result = co_await c.undoLastChange(c.heldSelection_);
    if (result.undone) {
        c.recordOutcome("undo", "undone", transcript);
        // The change is gone, so neither its text nor the offer to revert it may remain on the
        // card.
        c.replacement.set({});
        c.canRevert.set(false);
        c.setPhase(Phase::done(result.message));
        c.scheduleDismiss(c.d_.noSelectionDwell);
        c.onSessionChange(false);
    } else {
        c.recordOutcome("undo", "refused", transcript);
        c.fail(result.message);
    }
}

Task<void> EditByVoiceController::applyCommand(Self self, SelectionCommand command, std::string transcript) {
    EditByVoiceController& c = *self;
    const std::string rewritten = SelectionCommands::apply(c.selection.get(), command);
    // A command that turns "ABC" into "ABC" ends here as a failure with its own sentence, and the
    // applier is not called.
    if (rewritten == c.selection.get()) {
        c.recordOutcome("command", "alreadyLikeThat", transcript);
        c.fail(std::string(SelectionCommands::alreadyLikeThat));
        co_return;
    }
    // Every command but deletion pastes its result. Deletion uses apply() only for the comparison
    // above and then has its own call on the applier.
    if (command != SelectionCommand::delete_) {
        c.replacement.set(rewritten);
        const tl::expected<void, InsertionError> pasted = co_await c.d_.applier->paste(rewritten);
        if (!pasted) {
            c.recordOutcome("command", "pasteFailed", transcript);
            c.fail(c.pasteFailureMessage(pasted.error()));
            co_return;
        }
        // The false and true repeat the defaults, because the count can only be passed after them.
        c.recordOutcome("command", "inserted", transcript, false, true, std::int64_t(characterCount(rewritten)));
        c.rememberChange(rewritten, SelectionChange::Kind::command);
        c.succeedReplaced();
        co_return;
    }
    // Emptied so that the text of an earlier edit is not left standing beside a deletion.
    c.replacement.set({});
    const tl::expected<void, InsertionError> deleted = co_await c.d_.applier->deleteSelection();
    if (!deleted) {
        c.recordOutcome("command", "deleteFailed", transcript);
        c.fail(std::string(deleteFailedMessage));
        co_return;
    }
    c.recordOutcome("command", "deleted", transcript);
    c.rememberChange({}, SelectionChange::Kind::command);
    c.succeedReplaced();
}

// Tries three readings in order: letters spelled by name, a respoken sentence that differs in one
// place, and last the transcript itself as the replacement. Spelled letters are final: if they
// give no usable word, the transcript is not tried instead.
Task<void> EditByVoiceController::applyReplacement(Self self, std::string transcript) {
    EditByVoiceController& c = *self;
    const std::vector<std::string> words = WordTokenizer::tokenize(transcript).words;
    const std::optional<std::string> spelled = SpellingKnowledge::lettersFromNames(transcript, c.selection.get());
    // Fetched before the choice, since each of the three readings passes it on.
    const std::set<std::string> dictionary = co_await c.dictionaryWords();
    std::optional<std::string> text;
    bool fallBackToWord = !spelled;
    if (spelled) {
        text = c.replacementWord(*spelled, dictionary);
        if (!text) {
            c.recordOutcome("correction", "notCaught", transcript, true);
            c.fail(sentenceOf(Rejection::notCaught));
            co_return;
        }
    } else if (words.size() >= 2) {
        // Only tried from two words up. With no match, two to four words fall through and are
        // taken as the replacement themselves, while five or more end as noAlignment. A single
        // word skips this step.
        const Template::SentenceMatch match = Template::sentenceReplacement(
            transcript, c.selection.get(), c.sentence_, dictionary, nameTestOf(c.d_.nameTagger));
        if (const auto* found = match.getIf<Template::SentenceMatch::Replacement>()) {
            // The matched part is used as it comes. Clearing the flag keeps the whole transcript
            // from overwriting it below.
            text = found->text;
            fallBackToWord = false;
        } else if (match.is<Template::SentenceMatch::SentenceUnchanged>()) {
            c.recordOutcome("correction", "sentenceUnchanged", transcript);
            c.fail(sentenceOf(Rejection::sentenceUnchanged));
            co_return;
        } else if (match.is<Template::SentenceMatch::SeveralDifferences>()) {
            c.recordOutcome("correction", "severalDifferences", transcript);
            c.fail(sentenceOf(Rejection::sayTheWord));
            co_return;
        } else if (words.size() > 4) {
            c.recordOutcome("correction", "noAlignment", transcript);
            c.fail(sentenceOf(Rejection::sayTheWord));
            co_return;
        }
    }
    if (fallBackToWord) {
        // When this is not real speech, text stays empty and ends as notCaught, just like a word
        // that replacementWord turns down.
        if (Template::isRealSpeech(transcript)) text = c.replacementWord(transcript, dictionary);
        if (!text) {
            c.recordOutcome("correction", "notCaught", transcript);
            c.fail(sentenceOf(Rejection::notCaught));
            co_return;
        }
    }
    // text has a value here, because each path that leaves it empty has already returned.
    c.replacement.set(*text);
    const tl::expected<void, InsertionError> pasted = co_await c.d_.applier->paste(*text);
    if (!pasted) {
        c.recordOutcome("correction", "pasteFailed", transcript, spelled.has_value());
        c.fail(c.pasteFailureMessage(pasted.error()));
        co_return;
    }
    c.recordOutcome("correction", "inserted", transcript, spelled.has_value(), true,
                    std::int64_t(characterCount(*text)));
    c.rememberChange(*text, SelectionChange::Kind::replacement);
    c.succeedReplaced();
    // Comes after the success is shown, and passes the selection as the old wording.
    c.onCorrectionApplied(c.selection.get(), *text);
}

// Sends the selection and the spoken instruction to the rewriter and pastes what comes back.
// Nothing is pasted and replacement is left alone if the rewriter fails.
Task<void> EditByVoiceController::applyInstruction(Self self, std::string transcript) {
    EditByVoiceController& c = *self;
    const tl::expected<std::string, EditRewriteError> rewritten =
        co_await c.d_.rewriter->rewrite(c.selection.get(), transcript);
    if (!rewritten) {
        // The error has two texts: description() goes into the record, message() to the user.
        c.recordOutcome("rewrite", rewritten.error().description(), transcript, false, false);
        c.fail(rewritten.error().message());
        co_return;
    }
    c.replacement.set(*rewritten);
    const tl::expected<void, InsertionError> pasted = co_await c.d_.applier->paste(*rewritten);
    if (!pasted) {
        c.recordOutcome("rewrite", "pasteFailed", transcript, false, false);
        c.fail(c.pasteFailureMessage(pasted.error()));
        co_return;
    }
    c.recordOutcome("rewrite", "inserted", transcript, false, false, std::int64_t(characterCount(*rewritten)));
    c.rememberChange(*rewritten, SelectionChange::Kind::instruction);
    c.succeedReplaced();
}

} // namespace quillotte
