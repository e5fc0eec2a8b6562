#pragma once

#include "DictationData/Model/FieldValue.h"
#include "DictationData/Records/DictationRecord.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillotte {

class Dictation;

// Stored dictations as the values that leave the history store.
namespace DictationRecordMapping {

// Every field copied, nothing computed.
DictationRecord record(const Dictation& row);
// The same from the row's stored values, in schema order.
DictationRecord record(const std::vector<FieldValue>& values);
// A new row holding every field of the record as it is, nothing computed:
// how an exported history comes back.
std::shared_ptr<Dictation> row(const DictationRecord& record);

// Makes the statistics of dictations: each one's day (the stored key, else
// the day of createdAt in the current zone), its hour in its own zone (else
// the current one), and the word counts of its correction when it was
// corrected. Keeps one calendar per zone it met.
class SummaryMaker {
public:
    explicit SummaryMaker(TimeZone currentZone);
    SessionSummary operator()(const DictationRecord& record);

private:
    const Calendar& calendarFor(const std::string& zoneIdentifier);

    TimeZone currentZone_;
    Calendar current_;
    std::unordered_map<std::string, Calendar> byZone_;
};

} // namespace DictationRecordMapping

} // namespace quillotte
