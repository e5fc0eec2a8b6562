/*
 * Applies an edited text to a stored dictation and reports it as a correction event, and
 * separately swaps a single word inside a text. An edit runs in a fixed order: find the row,
 * compare with the current text, set the fields, save, then log and build the event. A caller
 * therefore gets an event only for a change that was saved. The word swap touches no store and
 * only returns the new text.
 */
#include "DictationData/History/FinalTextEditor.h"

#include "DictationData/History/CurrentText.h"
#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Insights/Summaries/WordsCorrected.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

#include <cstdlib>

namespace quillotte {

tl::expected<std::optional<CorrectionEvent>, AnyError>
FinalTextEditor::apply(ModelContext& context, const Uuid& identifier, const std::string& finalText, Date date) {
    auto row = DictationRows::fetchDictation(context, identifier);
    if (!row) return tl::unexpected(row.error());
    if (!*row) return tl::unexpected(AnyError(StoreError::notFound()));
    Dictation& dictation = **row;
    // A deletion already recorded reads as the empty text, so applying it
    // again changes nothing.
    const std::string current = currentText(dictation);
    if (current == finalText) return std::optional<CorrectionEvent>();

    dictation.set(Dictation::finalText, finalText);
    dictation.set(Dictation::finalTextUpdatedAt, std::optional<Date>(date));
    const std::string insertedText = dictation.get(Dictation::insertedText);
    // Counted against the inserted text, not the previous edit, so repeated edits replace the
    // count and do not add up.
    dictation.set(Dictation::wordsCorrectedCount, Statistics::wordsCorrected(insertedText, finalText, {}));
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));

    const auto before = static_cast<std::int64_t>(characterCount(current));
    const auto after = static_cast<std::int64_t>(characterCount(finalText));
    // Only the size of the change is logged, without its direction: going from 12 characters to 9
    // logs 3.
    platform::Logger("History").info("fix applied delta=%{public}ld chars", std::llabs(after - before));
    return CorrectionEvent{dictation.get(Dictation::identifier),
                           date,
                           insertedText,
                           finalText,
                           dictation.get(Dictation::targetBundleIdentifier),
                           dictation.get(Dictation::sourceDeviceName)};
}

// foldedHeard must already be folded, as it is compared as given.
std::optional<std::string> FinalTextEditor::replacingWord(const std::string& text, const std::string& foldedHeard,
                                                          const std::string& meant) {
    TokenizedText tokens = WordTokenizer::tokenize(text);
    for (std::string& word : tokens.words) {
        if (WordTokenizer::foldedWords(word) != foldedHeard) continue;
        const auto first = firstCharacter(word);
        // With meant "john", the word "Jon" becomes "John" and "jon" becomes "john". Capitals
        // already in meant are kept either way.
        word = first && isUppercase(*first) ? uppercasingFirstCharacter(meant) : meant;
        // Returning here leaves later matches untouched.
        return tokens.text();
    }
    return std::nullopt;
}

} // namespace quillotte
