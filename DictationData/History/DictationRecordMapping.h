#pragma once

#include "DictationData/Model/FieldValue.h"
#include "DictationData/Records/DictationRecord.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <vector>

namespace quillotte {

class Dictation;

// Stored dictations as the values that leave the history store.
namespace DictationRecordMapping {

// Every field copied, nothing computed.
DictationRecord record(const Dictation& row);
// The same from the row's stored values, in schema order.
DictationRecord record(const std::vector<FieldValue>& values);

// The statistics of one dictation: its day (the stored key, else the day of
// createdAt in `currentZone`), its hour in its own zone (else `currentZone`),
// and the word counts of its correction when it was corrected.
SessionSummary summary(const DictationRecord& record, const TimeZone& currentZone);

} // namespace DictationRecordMapping

} // namespace quillotte
