/*
 * Turns a word total into an everyday quantity. candidates divides the total by each unit's size
 * and keeps what rounds to at least one, pick chooses among those by the day number, and sentence
 * puts the chosen value into words. dayOfYear supplies a number that suits pick, including the 0
 * it gives for a date the calendar cannot resolve.
 */
#include "DictationCore/Insights/Voice/WordsEquivalent.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"

#include <cmath>
#include <fmt/format.h>

namespace quillotte {

std::int64_t WordsEquivalent::wordsPerUnit(Unit unit) {
    switch (unit) {
    case Unit::pages: return 300;
    case Unit::hoursOfSpeech: return 9000;
    case Unit::podcastSeasons: return 60000;
    case Unit::novels: return 90000;
    }
    // A value outside the cases gives 1, so the division in candidates never meets a zero.
    return 1;
}

std::string_view WordsEquivalent::label(Unit unit, std::int64_t count) {
    const bool one = count == 1;
    switch (unit) {
    case Unit::pages: return one ? "page" : "pages";
    case Unit::hoursOfSpeech: return one ? "hour of speech" : "hours of speech";
    case Unit::podcastSeasons: return one ? "podcast season" : "podcast seasons";
    case Unit::novels: return one ? "novel" : "novels";
    }
    return {};
}

std::vector<WordsEquivalent> WordsEquivalent::candidates(std::int64_t words) {
    std::vector<WordsEquivalent> result;
    for (const Unit unit : {Unit::novels, Unit::podcastSeasons, Unit::hoursOfSpeech, Unit::pages}) {
        // 12,000 words give 0 novels (0.13), 0 podcast seasons (0.2), 1 hour of speech (1.33) and
        // 40 pages, so two candidates remain.
        const std::int64_t count =
            roundHalfAwayFromZero(static_cast<double>(words) / static_cast<double>(wordsPerUnit(unit)));
        if (count >= 1) result.push_back(WordsEquivalent{unit, count});
    }
    return result;
}

std::optional<WordsEquivalent> WordsEquivalent::pick(std::int64_t words, std::int64_t dayOfYear) {
    auto list = candidates(words);
    if (list.empty()) return std::nullopt;
    // Pages come last, so pop_back removes them. All four fit from 45,000 words on, where half a
    // novel rounds up to 1.
    if (list.size() == 4) list.pop_back();
    const auto n = static_cast<std::int64_t>(list.size());
    // The second modulo keeps the index in range for a negative day: with n = 3, -1 stays -1 at
    // first and then becomes 2.
    const std::int64_t index = ((dayOfYear % n) + n) % n;
    return list[static_cast<std::size_t>(index)];
}

std::int64_t WordsEquivalent::dayOfYear(std::int64_t year, std::int64_t month, std::int64_t day,
                                        const Calendar& calendar) {
    const auto date = calendar.date(DateComponents{year, month, day, 12, {}, {}});
    if (!date) return 0;
    const auto fields = calendar.fields(*date);
    return fields ? fields->dayOfYear : 0;
}

std::string WordsEquivalent::sentence(std::string_view locale) const {
    return fmt::format("About {} {}.", NumberFormat::grouped(count, locale), label(unit, count));
}

} // namespace quillotte
