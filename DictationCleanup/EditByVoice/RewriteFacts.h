#pragma once

#include "Platform/Spelling/Thesaurus.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What a rewrite of a selected text must keep and must not bring in: the
// facts (names, numbers, dates, decisions, content words) of the selection
// against those of the model's reply. Spelling fixes of the selection's own
// words, contractions, function words, greetings and sign-offs are not
// facts. Pure; any thread.
struct RewriteFacts {
    // The instruction asks for the text in another language ("translate
    // this", "in French", "into Spanish").
    static bool asksForTranslation(std::string_view instruction, std::string_view selection);
    // The instruction asks to take something out ("remove the date",
    // "delete the last sentence", "without the names").
    static bool asksToRemove(std::string_view instruction);
    // A spoken request about style, length, case or language that names no
    // verb ("shorter", "a bit more formal", "in French", "all caps").
    static bool isStyleRequest(std::string_view text);
    // Every word of the text is a word of such requests ("longer", "more
    // formal"): a text the user may be replacing by another of them.
    static bool isStyleWording(std::string_view text);
    // The reply talks to the user instead of being the rewrite ("Of course!
    // A more formal version would be: ...", "... Let me know if ..."); what
    // the selection itself opens or ends with never counts.
    static bool isChatAnswer(std::string_view reply, std::string_view selection);

    // The instruction asks for another tone or length ("make this more
    // formal", "shorter", "tone it down"): a reply may then use ordinary
    // words of its own in place of the selection's.
    static bool asksForToneOrLength(std::string_view instruction);

    // At least half of the reply's content words are the selection's: a
    // rewrite that opens like a refusal ("I won't make it tonight") and is
    // none.
    static bool echoesSelection(std::string_view reply, std::string_view selection);

    // Words and numbers of the reply found neither in the selection nor in
    // the instruction. A translation is only checked for its digits; a
    // change of tone or length only for names, days, times, amounts,
    // decisions the selection does not hold, words on top of the
    // selection's rather than in place of them, and, with a thesaurus, words
    // in place of the selection's that name another thing ("the contract to
    // legal" as "the agreement to finance" brings in "finance").
    static std::vector<std::string> addedFacts(std::string_view reply, std::string_view selection,
                                               std::string_view instruction,
                                               const platform::Thesaurus* thesaurus = nullptr);
    // Names, numbers, dates and decisions of the selection the reply lost.
    // None are looked for when the instruction asks to remove something; a
    // translation is only checked for its digits.
    static std::vector<std::string> droppedFacts(std::string_view reply, std::string_view selection,
                                                 std::string_view instruction);

    // Edit distance with adjacent swaps, in Unicode scalars.
    static std::size_t typoDistance(std::string_view a, std::string_view b);
    // `written` reads as a misspelling of `meant` (or the other way round).
    static bool isSpellingOf(std::string_view written, std::string_view meant);
};

} // namespace quillotte
