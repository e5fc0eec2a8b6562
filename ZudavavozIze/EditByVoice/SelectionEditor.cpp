/*
 * Works out the text that should take the place of the selection, has the applier put it there,
 * and reports the outcome as a Result. The three apply coroutines share one path: compute the
 * text, publish it in the owner's replacement, await the applier, then answer through failure() or
 * success(). Expected refusals return before the replacement is published or the applier is
 * called. The selection and sentence are references into the owner, so a read after a co_await
 * sees their value at that moment.
 */
#include "ZudavavozIze/EditByVoice/SelectionEditor.h"

#include "DictationCleanup/Capitalisation/ReplacementCapital.h"
#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"

namespace quillotte {

namespace {

using Template = EditByVoiceTemplate;
using Rejection = EditByVoiceTemplate::Rejection;

constexpr std::string_view deleteFailedMessage = "The selection could not be removed. Nothing was changed.";

// Without a tagger the test answers false for every range, so callers need no null check.
// Otherwise the lambda holds its own shared_ptr, which keeps the tagger alive as long as the test.
ReplacementCapital::NameInRange nameTestOf(const std::shared_ptr<platform::NameTagger>& tagger) {
    if (!tagger) return [](std::string_view, std::size_t, std::size_t) { return false; };
    return [tagger](std::string_view text, std::size_t start, std::size_t end) {
        return SentenceContinuation::startsWithNameInRange(*tagger, text, start, end);
    };
}

std::string sentenceOf(Rejection r) { return std::string(Template::sentence(r)); }

// Leaves `changed` absent, which is how a caller tells that nothing was replaced; `kind` is then
// only a filler, whatever the intent. modelSkipped defaults to true because only
// applyInstruction() calls the rewriter, and it passes false.
SelectionEditor::Result failure(std::string intent, std::string reason, std::string message, bool spelled = false,
                                bool modelSkipped = true) {
    return {std::move(intent), std::move(reason), spelled, modelSkipped, std::nullopt, SelectionChange::Kind::command,
            std::move(message)};
}

// `changed` is engaged even for an empty string, so a deletion still counts as a change.
SelectionEditor::Result success(std::string intent, std::string reason, std::string changed, SelectionChange::Kind kind,
                                bool spelled = false, bool modelSkipped = true) {
    return {std::move(intent), std::move(reason), spelled, modelSkipped, std::move(changed), kind, {}};
}

} // namespace

SelectionEditor::SelectionEditor(Dependencies dependencies, Target target) : d_(std::move(dependencies)), t_(target) {}

// Gives nullopt when cleaning leaves nothing or when the word has the same comparison key as the
// selection, so there is nothing to replace. Otherwise the capitals are fitted to the selection,
// its sentence, the dictionary and the name test.
std::optional<std::string> SelectionEditor::replacementWord(std::string_view heard,
                                                            const std::set<std::string>& dictionary) const {
    const std::string cleaned = Template::cleanReplacement(heard);
    if (cleaned.empty()) return std::nullopt;
    const std::string key = Template::comparisonKey(cleaned);
    // Two texts with empty keys would compare as equal, so an empty key is not taken as a match.
    if (!key.empty() && key == Template::comparisonKey(t_.selection.get())) return std::nullopt;
    return ReplacementCapital::apply(cleaned, t_.selection.get(), t_.sentence, dictionary, nameTestOf(d_.nameTagger));
}

std::string SelectionEditor::pasteFailureMessage(const InsertionError& error) const {
    // A refused field (a password field) never saw the text, and the text is
    // kept off the clipboard there.
    if (error.is<InsertionError::Blocked>()) return "This field does not take pasted text. Nothing was changed.";
    return "The replacement could not be pasted. It is on the clipboard.";
}

Task<SelectionEditor::Result> SelectionEditor::applyCommand(SelectionCommand command) {
    // A command that changes nothing is answered here, before the field is touched.
    const std::string rewritten = SelectionCommands::apply(t_.selection.get(), command);
    if (rewritten == t_.selection.get())
        co_return failure("command", "alreadyLikeThat", std::string(SelectionCommands::alreadyLikeThat));
    if (command != SelectionCommand::delete_) {
        // Published before the wait so that observers see the text while the paste is under way; a
        // failed paste leaves it set.
        t_.replacement.set(rewritten);
        const tl::expected<void, InsertionError> pasted = co_await d_.applier->paste(rewritten);
        if (!pasted) co_return failure("command", "pasteFailed", pasteFailureMessage(pasted.error()));
        co_return success("command", "inserted", rewritten, SelectionChange::Kind::command);
    }
    // Deletion has its own applier call instead of pasting an empty string, and the published
    // replacement is emptied to match.
    t_.replacement.set({});
    const tl::expected<void, InsertionError> deleted = co_await d_.applier->deleteSelection();
    if (!deleted) co_return failure("command", "deleteFailed", std::string(deleteFailedMessage));
    co_return success("command", "deleted", {}, SelectionChange::Kind::command);
}

// Tries three readings in order: letters spelled out, a whole sentence said again with a
// difference, then the transcript itself as the new word. The transcript is taken by value so that
// it lives through the waits.
Task<SelectionEditor::Result> SelectionEditor::applyReplacement(std::string transcript,
                                                                DictionaryWords dictionaryWords) {
    const std::vector<std::string> words = WordTokenizer::tokenize(transcript).words;
    const std::optional<std::string> spelled = SpellingKnowledge::lettersFromNames(transcript, t_.selection.get());
    const std::set<std::string> dictionary = co_await dictionaryWords();
    std::optional<std::string> text;
    // Spelled letters never fall back to the word reading: if they give no usable word, the edit
    // fails as not caught.
    bool fallBackToWord = !spelled;
    if (spelled) {
        text = replacementWord(*spelled, dictionary);
        if (!text) co_return failure("correction", "notCaught", sentenceOf(Rejection::notCaught), true);
    } else if (words.size() >= 2) {
        // A match supplies the text and switches the fallback off. When no branch below recognises
        // the outcome, length decides: two to four words fall through and are tried as the
        // replacement itself, while five or more fail with noAlignment.
        const Template::SentenceMatch match = Template::sentenceReplacement(transcript, t_.selection.get(), t_.sentence,
                                                                            dictionary, nameTestOf(d_.nameTagger));
        if (const auto* found = match.getIf<Template::SentenceMatch::Replacement>()) {
            text = found->text;
            fallBackToWord = false;
        } else if (match.is<Template::SentenceMatch::SentenceUnchanged>()) {
            co_return failure("correction", "sentenceUnchanged", sentenceOf(Rejection::sentenceUnchanged));
        } else if (match.is<Template::SentenceMatch::SeveralDifferences>()) {
            co_return failure("correction", "severalDifferences", sentenceOf(Rejection::sayTheWord));
        } else if (words.size() > 4) {
            co_return failure("correction", "noAlignment", sentenceOf(Rejection::sayTheWord));
        }
    }
    if (fallBackToWord) {
        // Single words arrive here directly. Speech that fails the test leaves `text` empty and so
        // ends in the same notCaught answer as a rejected word.
        if (Template::isRealSpeech(transcript)) text = replacementWord(transcript, dictionary);
        if (!text) co_return failure("correction", "notCaught", sentenceOf(Rejection::notCaught));
    }
    // `text` is set on every path that gets here: spelled, matched or fallback.
    t_.replacement.set(*text);
    const tl::expected<void, InsertionError> pasted = co_await d_.applier->paste(*text);
    if (!pasted)
        co_return failure("correction", "pasteFailed", pasteFailureMessage(pasted.error()), spelled.has_value());
    co_return success("correction", "inserted", *text, SelectionChange::Kind::replacement, spelled.has_value());
}

Task<SelectionEditor::Result> SelectionEditor::applyInstruction(std::string transcript) {
    const tl::expected<std::string, EditRewriteError> rewritten =
        co_await d_.rewriter->rewrite(t_.selection.get(), transcript);
    // The rewriter's description becomes the recorded reason and its message the text shown. A
    // successful rewrite is pasted as it came, without the capital fitting or the comparison with
    // the selection that a replacement word gets.
    if (!rewritten)
        co_return failure("rewrite", rewritten.error().description(), rewritten.error().message(), false, false);
    t_.replacement.set(*rewritten);
    const tl::expected<void, InsertionError> pasted = co_await d_.applier->paste(*rewritten);
    if (!pasted) co_return failure("rewrite", "pasteFailed", pasteFailureMessage(pasted.error()), false, false);
    co_return success("rewrite", "inserted", *rewritten, SelectionChange::Kind::instruction, false, false);
}

} // namespace quillotte
