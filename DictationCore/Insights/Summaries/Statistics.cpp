/*
 * Reduces session summaries to counts, peaks, medians and runs of days. The grouping functions
 * return maps or sets keyed by day, and such a set is what currentRun and longestRun walk. The
 * medians of speed and of words per dictation both end in median, the speeds passing through
 * recentMedian first. The only state kept between calls is the calendar used for the day walks.
 */
#include "DictationCore/Insights/Summaries/Statistics.h"

#include "DictationCore/Insights/Support/Rounding.h"

#include <algorithm>
#include <array>
#include <map>

namespace quillotte {

const Calendar& dayWalkCalendar() {
    // Built on the first call and then shared; initialisation of a local static is thread-safe.
    static const Calendar calendar = Calendar::gregorian(TimeZone::utc());
    return calendar;
}

namespace Statistics {

std::unordered_map<DayKey, std::int64_t> dictationCountByDay(std::span<const SessionSummary> summaries) {
    std::unordered_map<DayKey, std::int64_t> counts;
    for (const auto& s : summaries) counts[s.dayKey] += 1;
    return counts;
}

std::unordered_map<DayKey, std::int64_t> wordCountByDay(std::span<const SessionSummary> summaries) {
    std::unordered_map<DayKey, std::int64_t> counts;
    // A day whose dictations inserted no words still gets an entry, with the value 0.
    for (const auto& s : summaries) counts[s.dayKey] += s.insertedWordCount;
    return counts;
}

std::int64_t totalWords(std::span<const SessionSummary> summaries) {
    std::int64_t total = 0;
    for (const auto& s : summaries) total += s.insertedWordCount;
    return total;
}

std::unordered_set<DayKey> activeDays(std::span<const SessionSummary> summaries) {
    std::unordered_set<DayKey> days;
    for (const auto& s : summaries) days.insert(s.dayKey);
    return days;
}

std::optional<std::int64_t> busiestHour(std::span<const SessionSummary> summaries) {
    // The ordered map visits hours in ascending order, so the strict comparison below keeps the
    // smaller hour on a tie.
    std::map<std::int64_t, std::int64_t> counts;
    for (const auto& s : summaries) counts[s.hourOfDay] += 1;
    std::optional<std::int64_t> best;
    std::int64_t bestCount = 0;
    for (const auto& [hour, count] : counts) {
        if (count > bestCount) {
            best = hour;
            bestCount = count;
        }
    }
    return best;
}

std::optional<double> medianWordsPerMinute(std::span<const SessionSummary> summaries, std::int64_t count) {
    std::vector<double> speeds;
    // Absent speeds are skipped before the last ones are taken, so a count of 30 means 30 speeds,
    // which may reach back over more than 30 dictations.
    for (const auto& s : summaries)
        if (s.wordsPerMinute) speeds.push_back(*s.wordsPerMinute);
    return recentMedian(count, speeds);
}

std::optional<Duration> timeSaved(std::int64_t words, std::int64_t typingWordsPerMinute, double secondsDictating) {
    if (words <= 0 || typingWordsPerMinute <= 0) return std::nullopt;
    const double typingSeconds = static_cast<double>(words) / static_cast<double>(typingWordsPerMinute) * 60.0;
    const double saved = typingSeconds - secondsDictating;
    // Written as a negation so that a result that is not a number also becomes zero. For example,
    // 400 words at 40 a minute take 600 seconds to type; after 200 seconds of dictating, 400 are
    // saved.
    if (!(saved > 0)) return Duration::zero();
    return secondsDouble(saved);
}

// Takes its values by copy because it sorts them. An even number gives the mean of the middle two:
// 10, 20, 30, 40 gives 25.
std::optional<double> median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n % 2 == 1) return values[n / 2];
    return (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

std::optional<double> recentMedian(std::int64_t count, std::span<const double> values) {
    // The count is raised to 0 before the cast, as a negative one would turn into a huge unsigned
    // number and keep everything.
    const std::size_t keep = std::min(values.size(), static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    return median(std::vector<double>(values.end() - static_cast<std::ptrdiff_t>(keep), values.end()));
}

std::optional<double> wordsPerMinute(std::int64_t words, Duration duration) {
    const auto c = components(duration);
    // The 128-bit type keeps a long duration from overflowing when its seconds are scaled by a
    // billion. Parts below a nanosecond are cut off.
    const Int128 nanoseconds = Int128(c.seconds) * 1'000'000'000 + c.attoseconds / 1'000'000'000;
    const double seconds = static_cast<double>(nanoseconds) / 1e9;
    if (!(seconds > 0)) return std::nullopt;
    return static_cast<double>(words) / (seconds / 60.0);
}

std::int64_t currentRun(const std::unordered_set<DayKey>& days, const DayKey& today) {
    const Calendar& calendar = dayWalkCalendar();
    // A day not yet dictated on does not end the run: with Monday and Tuesday in the set,
    // Wednesday still gives 2. If yesterday is missing as well, the result is 0.
    DayKey day = days.contains(today) ? today : today.previous(calendar);
    std::int64_t run = 0;
    while (days.contains(day)) {
        run += 1;
        const DayKey before = day.previous(calendar);
        // Stops the loop if stepping back yields the same day, which would otherwise repeat
        // forever.
        if (before == day) break;
        day = before;
    }
    return run;
}

std::int64_t longestRun(const std::unordered_set<DayKey>& days) {
    if (days.empty()) return 0;
    // Sorting puts neighbouring days side by side. The set holds no duplicates, which matters
    // because a repeated day would reset the run. Days 1, 2, 3 and 5 give 3.
    std::vector<DayKey> sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    const Calendar& calendar = dayWalkCalendar();
    std::int64_t run = 1;
    std::int64_t longest = 1;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].previous(calendar) == sorted[i - 1]) {
            run += 1;
            longest = std::max(longest, run);
        } else {
            run = 1;
        }
    }
    return longest;
}

std::optional<std::int64_t> percentChange(std::int64_t current, std::int64_t previous) {
    if (previous < 1) return std::nullopt;
    // The subtraction is done in floating point, so it cannot overflow as integers could. Going
    // from 80 to 10 is -87.5 and returns -88.
    const double change =
        (static_cast<double>(current) - static_cast<double>(previous)) / static_cast<double>(previous) * 100.0;
    return roundHalfAwayFromZero(change);
}

std::optional<std::int64_t> peakWeekday(std::span<const SessionSummary> summaries, const Calendar& calendar) {
    // Indexed directly by weekday 1 to 7; slot 0 stays unused.
    std::array<std::int64_t, 8> counts{};
    // Many summaries share a day; ask the calendar once per day.
    std::unordered_map<DayKey, std::int64_t> weekdayOfDay;
    bool any = false;
    for (const auto& s : summaries) {
        auto found = weekdayOfDay.find(s.dayKey);
        if (found == weekdayOfDay.end()) {
            // The 0 stands for a day the calendar could not resolve. It is cached like the others,
            // and the range check below leaves such summaries out.
            std::int64_t weekday = 0;
            if (const auto date = s.dayKey.date(calendar))
                if (const auto fields = calendar.fields(*date)) weekday = fields->weekday;
            found = weekdayOfDay.emplace(s.dayKey, weekday).first;
        }
        if (found->second < 1 || found->second > 7) continue;
        counts[static_cast<std::size_t>(found->second)] += 1;
        any = true;
    }
    if (!any) return std::nullopt;
    std::int64_t best = 1;
    for (std::int64_t weekday = 2; weekday <= 7; ++weekday)
        if (counts[static_cast<std::size_t>(weekday)] > counts[static_cast<std::size_t>(best)]) best = weekday;
    return best;
}

std::optional<std::int64_t> medianWordsPerDictation(std::span<const SessionSummary> summaries) {
    std::vector<double> words;
    words.reserve(summaries.size());
    for (const auto& s : summaries) words.push_back(static_cast<double>(s.insertedWordCount));
    const auto middle = median(std::move(words));
    if (!middle) return std::nullopt;
    // Medians of an even number can end in a half: 10 and 13 words give 11.5, returned as 12.
    return roundHalfAwayFromZero(*middle);
}

} // namespace Statistics
} // namespace quillotte
