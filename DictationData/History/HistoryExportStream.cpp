/*
 * Frames the export as three texts, with the `written_` count and the last day heading carried
 * from one page to the next, so joins between pages look like joins within one.
 */
#include "DictationData/History/HistoryExportStream.h"

#include "DictationData/History/HistoryExport.h"

namespace quillotte {

HistoryExportStream::HistoryExportStream(HistoryExportFormat format, std::int64_t total, Date exportedAt,
                                         TimeZone zone)
    : format_(format), total_(total), exportedAt_(exportedAt), zone_(std::move(zone)) {}

std::string HistoryExportStream::begin() {
    switch (format_) {
    // Chosen from `total_`, while end() goes by `written_`, so the two must agree: no records give
    // "[" and "]", two give "[\n", A, ",\n", B, "\n]".
    case HistoryExportFormat::json: return total_ > 0 ? "[\n" : "[";
    case HistoryExportFormat::csv: return HistoryExport::csvHeader();
    case HistoryExportFormat::markdown: return HistoryExport::markdownHeader(std::size_t(total_), exportedAt_);
    }
    return {};
}

tl::expected<std::string, StoreError> HistoryExportStream::page(const std::vector<DictationRecord>& records) {
    std::string text;
    for (const DictationRecord& record : records) {
        switch (format_) {
        case HistoryExportFormat::json: {
            auto element = HistoryExport::jsonElement(record);
            if (!element) return tl::unexpected(element.error());
            // The comma goes before an element, not after it, so a later page's first record is
            // still separated and the last needs no trimming.
            if (written_ > 0) text += ",\n";
            text += *element;
            break;
        }
        case HistoryExportFormat::csv: text += HistoryExport::csvLine(record); break;
        case HistoryExportFormat::markdown: text += HistoryExport::markdownEntry(record, previousDay_, zone_); break;
        }
        ++written_;
    }
    return text;
}

std::string HistoryExportStream::end() {
    if (format_ != HistoryExportFormat::json) return {};
    return written_ > 0 ? "\n]" : "]";
}

} // namespace quillotte
