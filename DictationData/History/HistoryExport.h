#pragma once

#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryExportFormat.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The history as one document in JSON, CSV or Markdown. Pure; any thread.
// Timestamps are ISO 8601 in UTC with whole seconds (2024-03-09T12:00:00Z).
namespace HistoryExport {

// One object per record with every field under its own name, keys sorted,
// pretty-printed. Errors: exportFailed when a text is not UTF-8 or a speed
// is not a finite number.
[[nodiscard]] tl::expected<std::string, StoreError> json(const std::vector<DictationRecord>& records);
// A header line and one line per record, every value quoted, lines ended by
// a line feed. A text value that a spreadsheet would run as a formula
// (beginning with =, +, -, @, a tab or a carriage return) is written with an
// apostrophe in front; readCsv takes it off again. A NUL is written as U+FFFD.
std::string csv(const std::vector<DictationRecord>& records);
// A heading per day and a section per dictation with what was heard,
// cleaned, inserted and corrected. Entry times are in `zone` and the
// process's locale.
std::string markdown(const std::vector<DictationRecord>& records, Date exportedAt,
                     const TimeZone& zone = TimeZone::current());
[[nodiscard]] tl::expected<std::string, StoreError> render(const std::vector<DictationRecord>& records,
                                                           HistoryExportFormat format, Date exportedAt,
                                                           const TimeZone& zone = TimeZone::current());
// The pieces the documents are made of, for writing one a page at a time:
// one record as an element of the JSON array (indented one level, no comma),
// the CSV header and one CSV line, the Markdown header for `count`
// dictations and one Markdown entry (with its day heading when the day
// differs from `previousDay`, which it then updates).
[[nodiscard]] tl::expected<std::string, StoreError> jsonElement(const DictationRecord& record);
std::string csvHeader();
std::string csvLine(const DictationRecord& record);
std::string markdownHeader(std::size_t count, Date exportedAt);
std::string markdownEntry(const DictationRecord& record, std::string& previousDay, const TimeZone& zone);

// Every line of the text as a line of a Markdown block quote ("(empty)" for
// no text): a line ends at a line feed, a carriage return or both, and keeps
// its own line break.
std::string quoteBlock(std::string_view text);

// The records of a document json() wrote. Errors: importFailed for anything else.
[[nodiscard]] tl::expected<std::vector<DictationRecord>, StoreError> readJson(std::string_view document);

// The CSV columns, in order.
const std::vector<std::string_view>& csvColumns();
// A cell's text as the CSV holds it, guarded against formulas, and back.
std::string guardedCell(std::string_view value);
std::string unguardedCell(std::string_view cell);
// The cells of a CSV document as csv() writes it (quoted or bare cells,
// doubled quotes, line breaks inside quotes), guards taken off. None for a
// document that is not well formed (an unterminated quote, text after a
// closing quote).
std::optional<std::vector<std::vector<std::string>>> readCsv(std::string_view document);

} // namespace HistoryExport

} // namespace quillotte
