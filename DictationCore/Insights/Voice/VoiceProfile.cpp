/*
 * Builds the voice card's texts from a profile input. The persona is chosen first, since the
 * reason is worded for it; the description is assembled separately from whichever optional figures
 * are present and ignores both persona and locale. The finished profile keeps a copy of the input
 * beside the texts made from it. All functions work from their arguments alone.
 */
#include "DictationCore/Insights/Voice/VoiceProfile.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationCore/Text/Folding.h"

#include <fmt/format.h>

namespace quillotte {

// Night is the remainder: 22 to 23, 0 to 4, and also any value outside the hours of a day.
std::string_view VoiceProfile::timeOfDayWord(std::int64_t hour) {
    if (hour >= 5 && hour <= 11) return "morning";
    if (hour >= 12 && hour <= 16) return "afternoon";
    if (hour >= 17 && hour <= 21) return "evening";
    return "night";
}

// Takes a fraction, not a percentage: 0.625 becomes 62.5 and is shown as "63 %".
std::string VoiceProfile::percentText(double share) { return fmt::format("{} %", roundHalfAwayFromZero(share * 100)); }

// Does not check that the persona fits the input. The shares quoted for a persona are the ones its
// selection rule tests, with quickReply adding both chat categories again, so a change to that
// rule needs the same change here.
std::string VoiceProfile::reasonFor(const VoiceProfileInput& in, VoicePersona persona, std::string_view locale) {
    const auto grouped = [&](std::int64_t v) { return NumberFormat::grouped(v, locale); };
    switch (persona) {
    case VoicePersona::marathonVoice: return grouped(in.totalWords) + " words and counting.";
    case VoicePersona::everyDay:
        return in.currentStreak == 1 ? std::string("1 day in a row.") : grouped(in.currentStreak) + " days in a row.";
    case VoicePersona::fastTalker: return grouped(in.medianWordsPerMinute.value_or(0)) + " words a minute.";
    case VoicePersona::nightOwl: return "Most of your dictations land late in the evening.";
    case VoicePersona::earlyBird: return "Most of your dictations land early in the morning.";
    case VoicePersona::promptWhisperer:
        return percentText(in.share(AppCategory::aiPrompt)) + " of your dictations go to AI prompts.";
    case VoicePersona::letterWriter: return percentText(in.share(AppCategory::email)) + " of your dictations are email.";
    case VoicePersona::noteTaker:
        return percentText(in.share(AppCategory::prose)) + " of your dictations go into documents.";
    case VoicePersona::quickReply:
        return percentText(in.share(AppCategory::personalChat) + in.share(AppCategory::workChat)) +
               " of your dictations are messages.";
    // Both personas rest on the same median, one for a high value and one for a low value, so they
    // share the sentence.
    case VoicePersona::longTake:
    case VoicePersona::shortAndSweet:
        return "A typical dictation of yours is " + grouped(in.medianWordsPerDictation.value_or(0)) + " words.";
    case VoicePersona::carefulEditor: {
        // Plain digits, whatever the locale groups or writes them with.
        const std::int64_t perHundred = roundHalfAwayFromZero(in.fixesPerHundredWords());
        return fmt::format("You fix about {} words in every hundred.", perHundred);
    }
    case VoicePersona::steadyVoice: {
        std::string text = in.totalDictations == 1 ? std::string("1 dictation") : grouped(in.totalDictations) + " dictations";
        // Without a speed the sentence ends after the count, so no 0 is shown in its place.
        if (!in.medianWordsPerMinute) return text + " so far.";
        return fmt::format("{}, {} words a minute.", text, *in.medianWordsPerMinute);
    }
    }
    return {};
}

// Makes up to two sentences, where and when, then speed and favourite word. Each part may be
// missing, so the pieces stay without a full stop until it is known what follows them.
std::string VoiceProfile::summary(const VoiceProfileInput& in) {
    std::string first;
    if (in.topAppName) {
        first = "You dictate most into " + *in.topAppName;
    } else if (!in.categoryShares.empty()) {
        // Takes the first share as the top one without sorting, so the input must list the largest
        // first. A group without an app category, or a share of 0, leaves the place unnamed.
        const auto& top = in.categoryShares.front();
        if (const auto kind = top.group.appCategory(); kind && top.share > 0)
            first = "You dictate most into " + lowercased(quillotte::title(*kind));
    }
    std::string sentenceOne;
    if (in.peakHour) {
        const auto word = timeOfDayWord(*in.peakHour);
        sentenceOne = first.empty() ? fmt::format("You dictate most in the {}.", word)
                                    : fmt::format("{}, usually in the {}.", first, word);
    } else if (!first.empty()) {
        sentenceOne = first + ".";
    }

    std::string sentenceTwo;
    if (in.medianWordsPerMinute) sentenceTwo = fmt::format("You speak about {} words a minute", *in.medianWordsPerMinute);
    if (in.mostUsedWord) {
        // The clause starts lower-case with "and" when a speed precedes it, and as a sentence of
        // its own otherwise. With both: You speak about 120 words a minute and your most used word
        // is “meeting”.
        const std::string clause = (sentenceTwo.empty() ? "Your most used word is \u201C" : "and your most used word is \u201C") +
                                   *in.mostUsedWord + "\u201D";
        sentenceTwo = sentenceTwo.empty() ? clause : sentenceTwo + " " + clause;
    }
    if (sentenceOne.empty() && sentenceTwo.empty()) return "There is not enough here yet to describe how you dictate.";
    // The full stop is added after the emptiness test above, and before the returns below, which
    // hand the sentence out as it stands.
    if (!sentenceTwo.empty()) sentenceTwo += ".";
    if (sentenceOne.empty()) return sentenceTwo;
    if (sentenceTwo.empty()) return sentenceOne;
    return sentenceOne + " " + sentenceTwo;
}

VoiceProfile VoiceProfile::make(const VoiceProfileInput& input, std::string_view locale) {
    const VoicePersona persona = choosePersona(input);
    // The values are in the order the struct declares its fields; reason and description are both
    // strings, so swapping them would still compile.
    return VoiceProfile{persona, reasonFor(input, persona, locale), summary(input), input};
}

} // namespace quillotte
