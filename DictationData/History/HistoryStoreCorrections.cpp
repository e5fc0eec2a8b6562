/*
 * Writes corrected text over a stored dictation and answers with a CorrectionEvent for the change.
 * Both ways in, setting a whole final text or swapping one misheard word, end in applyFinal, which
 * compares, stores, recounts and saves. The coroutines hop to the store's executor before they ask
 * for the working context; applyFinal does not hop and relies on its caller having done so. An
 * empty optional means that nothing changed, which is a success and not an error. The search index
 * is refreshed only after a change has been saved.
 */
#include "DictationData/History/CurrentText.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Insights/Summaries/WordsCorrected.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

#include <cstdlib>

namespace quillotte {

tl::expected<std::optional<CorrectionEvent>, AnyError> HistoryStore::applyFinal(ModelContext& context,
                                                                                 const Uuid& identifier,
                                                                                 const std::string& finalText,
                                                                                 Date date) {
    auto row = fetchDictation(context, identifier);
    if (!row) return tl::unexpected(row.error());
    if (!*row) return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::dictation)));
    Dictation& dictation = **row;
    // A deletion already recorded reads as the empty text, so applying it
    // again changes nothing.
    const std::string current = currentText(dictation);
    // Leaving here keeps the old update date as well, so sending the same text twice neither moves
    // the date nor yields a second event.
    if (current == finalText) return std::optional<CorrectionEvent>();

    dictation.set(Dictation::finalText, finalText);
    dictation.set(Dictation::finalTextUpdatedAt, std::optional<Date>(date));
    const std::string insertedText = dictation.get(Dictation::insertedText);
    dictation.set(Dictation::wordsCorrectedCount, Statistics::wordsCorrected(insertedText, finalText, {}));
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));

    // Signed on purpose: going from 12 characters to 9 gives -3 and a logged delta of 3, where
    // unsigned counts would wrap around. The log gets this difference only, not the text.
    const auto before = static_cast<std::int64_t>(characterCount(current));
    const auto after = static_cast<std::int64_t>(characterCount(finalText));
    platform::Logger("History").info("fix applied delta=%{public}ld chars", std::llabs(after - before));
    return CorrectionEvent{dictation.get(Dictation::identifier), date, insertedText, finalText,
                           dictation.get(Dictation::targetBundleIdentifier),
                           dictation.get(Dictation::sourceDeviceName)};
}

// The arguments are taken by value because the coroutine suspends at the hop; references to a
// caller's temporaries could dangle by the time it resumes.
HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::applyFinalText(Uuid identifier,
                                                                                  std::string finalText, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto applied = applyFinal(**context, identifier, finalText, date);
    // Two tests: the first rules out an error, the second an unchanged text. Only a real change
    // makes the index stale.
    if (applied && *applied) refreshSearchIndex();
    co_return applied;
}

// Searches the 20 newest dictations, latest first, and replaces the first word whose folded form
// equals that of the heard text. One call changes at most one word in one dictation.
HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::recordCorrection(std::string heard,
                                                                                    std::string meant) {
    co_await hop(executor());
    using Answer = std::optional<CorrectionEvent>;
    const std::string foldedHeard = WordTokenizer::foldedWords(heard);
    // Without this exit an empty key would match a token that itself folds to nothing.
    if (foldedHeard.empty()) co_return Answer();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());

    FetchDescriptor<Dictation> newest;
    newest.sortBy.emplace_back(Dictation::createdAt, SortOrder::reverse);
    newest.fetchLimit = 20;
    auto rows = (*context)->fetch(newest);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows) {
        TokenizedText tokens = WordTokenizer::tokenize(currentText(*row));
        // The loop variable is a reference, so assigning to it edits the token list from which
        // tokens.text() then rebuilds the whole text.
        for (std::string& word : tokens.words) {
            if (WordTokenizer::foldedWords(word) != foldedHeard) continue;
            const auto first = firstCharacter(word);
            // A capital in the replaced word is carried over: with "john" meant, "Jon" becomes
            // "John" and "jon" becomes "john". A capital in the meant text itself is kept either
            // way.
            word = first && isUppercase(*first) ? uppercasingFirstCharacter(meant) : meant;
            auto applied = applyFinal(**context, row->get(Dictation::identifier), tokens.text(), now());
            if (applied && *applied) refreshSearchIndex();
            // The first match settles the answer, even when applyFinal failed or found the text
            // unchanged; later words and older dictations are not tried.
            co_return applied;
        }
    }
    co_return Answer();
}

// Same replacement as above, confined to one dictation. Here an unknown identifier is an error,
// while a word that does not occur gives the empty answer.
HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::recordCorrection(Uuid identifier,
                                                                                    std::string heard,
                                                                                    std::string meant) {
    co_await hop(executor());
    using Answer = std::optional<CorrectionEvent>;
    const std::string foldedHeard = WordTokenizer::foldedWords(heard);
    // Tested before the row is fetched, so a heard text that folds to nothing gives the empty
    // answer even for an unknown identifier.
    if (foldedHeard.empty()) co_return Answer();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto row = fetchDictation(**context, identifier);
    if (!row) co_return tl::unexpected(row.error());
    if (!*row) co_return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::dictation)));
    TokenizedText tokens = WordTokenizer::tokenize(currentText(**row));
    for (std::string& word : tokens.words) {
        if (WordTokenizer::foldedWords(word) != foldedHeard) continue;
        const auto first = firstCharacter(word);
        word = first && isUppercase(*first) ? uppercasingFirstCharacter(meant) : meant;
        auto applied = applyFinal(**context, identifier, tokens.text(), now());
        if (applied && *applied) refreshSearchIndex();
        co_return applied;
    }
    co_return Answer();
}

} // namespace quillotte
