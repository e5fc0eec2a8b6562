/*
 * Builds the function that gathers the insights' inputs in two awaited reads: first all records,
 * then the recent corrections. One pass over the records makes the summaries and the speaking
 * time, a second collects the sample of texts. A failure of the second read still hands over what
 * the first one gave.
 */
#include "ZudavavozIze/Insights/InsightsHistoryReading.h"

#include "DictationData/History/DictationRecordMapping.h"
#include "ZudavavozIze/History/HistoryBackend.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Summaries/Statistics.h"

#include <limits>

namespace quillotte {

InsightsReading insightsReading(std::shared_ptr<HistoryBackend> backend) {
    if (!backend) return {};
    return [backend](Date now) -> Task<tl::expected<InsightsInputs, InsightsReadError>> {
        tl::expected<std::vector<DictationRecord>, AnyError> records =
            co_await backend->recentRecords(std::numeric_limits<std::int64_t>::max());
        if (!records) co_return tl::unexpected(InsightsReadError{records.error().description(), std::nullopt});

        InsightsInputs inputs;
        DictationRecordMapping::SummaryMaker summary(TimeZone::current());
        inputs.summaries.reserve(records->size());
        // Newest first from the store; the summaries run oldest first.
        for (auto it = records->rbegin(); it != records->rend(); ++it) {
            inputs.summaries.push_back(summary(*it));
            // A speech duration below 1 ms counts as not measured, and the hold time stands in:
            // speech 0 and hold 2400 add 2.4 seconds.
            const std::int64_t ms =
                it->speechDurationMilliseconds >= 1 ? it->speechDurationMilliseconds : it->holdDurationMilliseconds;
            inputs.speakingSeconds += double(ms) / 1000.0;
        }
        for (const DictationRecord& r : *records) {
            // Counts the texts collected, not the records visited, so dictations without text use
            // up none of the sample.
            if (std::int64_t(inputs.texts.size()) >= insightsTextSample) break;
            const std::string& text = r.finalText.empty() ? r.insertedText : r.finalText;
            if (!text.empty()) inputs.texts.push_back(text);
        }

        const Calendar calendar = Calendar::gregorian(TimeZone::current());
        // If the calendar gives no date, the window is counted in plain days of 86400 seconds.
        const Date since = calendar.addingDays(-Statistics::correctionWindowDays, now)
                               .value_or(now.advanced(-double(Statistics::correctionWindowDays) * 86400.0));
        tl::expected<std::vector<CorrectionSpan>, AnyError> spans = co_await backend->correctionsSince(since);
        if (!spans) co_return tl::unexpected(InsightsReadError{spans.error().description(), std::move(inputs)});
        inputs.corrections = std::move(*spans);
        co_return inputs;
    };
}

} // namespace quillotte
