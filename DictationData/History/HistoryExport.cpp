#include "DictationData/History/HistoryExport.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationCore/Settings/EngineDisplayNames.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace quillotte::HistoryExport {

tl::expected<std::string, StoreError> jsonElement(const DictationRecord& record) {
    if (!std::isfinite(record.wordsPerMinute)) return tl::unexpected(StoreError::exportFailed());
    const nlohmann::ordered_json fields = record.encoded(RecordDateCoding::iso8601);
    std::vector<std::pair<std::string, const nlohmann::ordered_json*>> sorted;
    for (const auto& [key, value] : fields.items()) sorted.emplace_back(key, &value);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : sorted) object[key] = *value;
    std::string text;
    try {
        text = object.dump(2);
    } catch (const nlohmann::json::exception&) {
        // A text that is not UTF-8: nothing is written rather than a mangled file.
        return tl::unexpected(StoreError::exportFailed());
    }
    // Indented one level, as an element of the pretty-printed array; texts
    // hold their line breaks escaped, so every line feed is the printer's.
    // The printer writes a slash bare; the export writes it escaped, "\/".
    // A slash stands only inside a string (no key, number or literal holds
    // one, and no byte of a longer UTF-8 character is one).
    std::string element = "  ";
    element.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '/') element += '\\';
        element += c;
        if (c == '\n') element += "  ";
    }
    return element;
}

tl::expected<std::string, StoreError> json(const std::vector<DictationRecord>& records) {
    if (records.empty()) return "[]";
    std::string document = "[\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto element = jsonElement(records[i]);
        if (!element) return tl::unexpected(element.error());
        if (i > 0) document += ",\n";
        document += *element;
    }
    return document + "\n]";
}

tl::expected<std::vector<DictationRecord>, StoreError> readJson(std::string_view document) {
    const auto array = nlohmann::ordered_json::parse(document.begin(), document.end(), nullptr, false);
    if (array.is_discarded() || !array.is_array()) return tl::unexpected(StoreError::importFailed());
    std::vector<DictationRecord> records;
    records.reserve(array.size());
    for (const auto& object : array) {
        auto record = DictationRecord::decoded(object, RecordDateCoding::iso8601);
        if (!record) return tl::unexpected(StoreError::importFailed());
        records.push_back(std::move(*record));
    }
    return records;
}

const std::vector<std::string_view>& csvColumns() {
    static const std::vector<std::string_view> columns{
        "created_at",      "day",           "time_zone",    "target_bundle_id",   "app_category", "words",
        "words_per_minute", "hold_ms",      "speech_ms",    "transcription_ms",   "cleanup_ms",   "insertion_ms",
        "speech_engine",   "cleanup_engine", "insertion_strategy", "raw_fallback", "rejection_reason",
        "words_corrected", "dictionary_fixes", "raw_transcript", "cleaned_text", "inserted_text", "final_text"};
    return columns;
}

namespace {

bool startsFormula(std::string_view value) {
    // Apostrophes already in front are skipped, so that a value that begins
    // with an apostrophe and a formula character reads back unchanged.
    const std::size_t at = value.find_first_not_of('\'');
    if (at == std::string_view::npos) return false;
    const char c = value[at];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

std::string csvQuoted(std::string_view value) {
    std::string cell = "\"";
    for (char c : value) {
        if (c == '"') cell += '"';
        // A NUL ends the text for many readers of CSV, and with it the rest
        // of the file: it is written as the replacement character.
        if (c == '\0')
            cell += "\uFFFD";
        else
            cell += c;
    }
    cell += '"';
    return cell;
}

} // namespace

std::string guardedCell(std::string_view value) {
    if (startsFormula(value)) return "'" + std::string(value);
    return std::string(value);
}

std::string unguardedCell(std::string_view cell) {
    if (!cell.empty() && cell.front() == '\'' && startsFormula(cell)) return std::string(cell.substr(1));
    return std::string(cell);
}

std::string csvHeader() {
    std::string line;
    for (std::size_t i = 0; i < csvColumns().size(); ++i) {
        if (i > 0) line += ',';
        line += csvColumns()[i];
    }
    return line + '\n';
}

std::string csvLine(const DictationRecord& r) {
    std::string row;
    // Texts are guarded: a text that begins as a formula would run as one in
    // the spreadsheet that opens the file. The numbers are our own and never
    // a formula.
    const std::vector<std::string> cells{
        guardedCell(internetDateTime(r.createdAt)),
        guardedCell(r.dayKey),
        guardedCell(r.timeZoneIdentifier),
        guardedCell(r.targetBundleIdentifier),
        guardedCell(r.appCategory),
        fmt::format("{}", r.insertedWordCount),
        fmt::format("{:.1f}", r.wordsPerMinute),
        fmt::format("{}", r.holdDurationMilliseconds),
        fmt::format("{}", r.speechDurationMilliseconds),
        fmt::format("{}", r.transcriptionMilliseconds),
        fmt::format("{}", r.cleanupMilliseconds),
        fmt::format("{}", r.insertionMilliseconds),
        guardedCell(r.speechEngineIdentifier),
        guardedCell(r.cleanupEngineIdentifier),
        guardedCell(r.insertionStrategy),
        r.wasRawFallback ? "true" : "false",
        guardedCell(r.rejectionReason),
        fmt::format("{}", r.wordsCorrectedCount),
        fmt::format("{}", r.dictionaryFixCount),
        guardedCell(r.rawTranscript),
        guardedCell(r.cleanedText),
        guardedCell(r.insertedText),
        guardedCell(r.finalText),
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += ',';
        row += csvQuoted(cells[i]);
    }
    return row + '\n';
}

std::string csv(const std::vector<DictationRecord>& records) {
    std::string document = csvHeader();
    for (const DictationRecord& r : records) document += csvLine(r);
    return document;
}

std::optional<std::vector<std::vector<std::string>>> readCsv(std::string_view document) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false, wasQuoted = false, rowStarted = false;
    auto endCell = [&] {
        row.push_back(unguardedCell(cell));
        cell.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (inQuotes) {
            if (c != '"') cell += c;
            else if (i + 1 < document.size() && document[i + 1] == '"') cell += '"', ++i;
            else inQuotes = false;
            continue;
        }
        rowStarted = true;
        if (c == ',') {
            endCell();
        } else if (c == '\n') {
            endCell();
            rows.push_back(std::move(row));
            row.clear();
            rowStarted = false;
        } else if (c == '"' && cell.empty() && !wasQuoted) {
            inQuotes = wasQuoted = true;
        } else if (wasQuoted) {
            return std::nullopt; // text after a closing quote
        } else {
            cell += c;
        }
    }
    if (inQuotes) return std::nullopt;
    if (rowStarted) {
        endCell();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string quoteBlock(std::string_view text) {
    if (text.empty()) return "(empty)";
    // Markdown ends a line at a line feed, a carriage return, or the two
    // together; a line after any of them that does not begin with the marker
    // falls out of the quote and is read as the document's own Markdown (a
    // heading, a list, the next paragraph). The text's own line breaks are kept.
    std::string block;
    block.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        block += c;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') block += "> ";
    }
    return block;
}

std::string markdownHeader(std::size_t count, Date exportedAt) {
    return "# Quillotte history\n\n" +
           fmt::format("Exported {}. {} dictations. Audio is not included.\n", internetDateTime(exportedAt), count);
}

std::string markdownEntry(const DictationRecord& r, std::string& previousDay, const TimeZone& zone) {
    std::string document;
    if (r.dayKey != previousDay) {
        document += "\n## " + (r.dayKey.empty() ? std::string("Undated") : r.dayKey) + "\n";
        previousDay = r.dayKey;
    }
    document += "\n### " + DateFormat::shortTime(r.createdAt, zone) + " in " +
                (r.targetBundleIdentifier.empty() ? std::string("unknown app") : r.targetBundleIdentifier) +
                "\n\n";
    document += fmt::format("- Words: {}\n", r.insertedWordCount);
    document += fmt::format("- Words per minute: {:.0f}\n", r.wordsPerMinute);
    // The stored identifiers name other systems' engines ("apple.speech-transcriber" is pocketsphinx here): the
    // reader is told the engine that ran, as the screens name it. The identifier stays in the JSON and CSV.
    document += "- Speech engine: " + EngineDisplayNames::speechEngineName(r.speechEngineIdentifier) + "\n";
    if (r.wasRawFallback)
        document += "- Clean-up did not run (" +
                    (r.rejectionReason.empty() ? std::string("not recorded") : r.rejectionReason) + ")\n";
    document += "\n**Heard**\n\n> " + quoteBlock(r.rawTranscript) + "\n";
    if (!r.cleanedText.empty() && r.cleanedText != r.rawTranscript)
        document += "\n**Cleaned**\n\n> " + quoteBlock(r.cleanedText) + "\n";
    document += "\n**Inserted**\n\n> " + quoteBlock(r.insertedText) + "\n";
    if (r.wasCorrected()) document += "\n**Corrected**\n\n> " + quoteBlock(r.finalText) + "\n";
    return document;
}

std::string markdown(const std::vector<DictationRecord>& records, Date exportedAt, const TimeZone& zone) {
    std::string document = markdownHeader(records.size(), exportedAt);
    std::string previousDay;
    for (const DictationRecord& r : records) document += markdownEntry(r, previousDay, zone);
    return document;
}

tl::expected<std::string, StoreError> render(const std::vector<DictationRecord>& records, HistoryExportFormat format,
                                             Date exportedAt, const TimeZone& zone) {
    switch (format) {
    case HistoryExportFormat::json: return json(records);
    case HistoryExportFormat::csv: return csv(records);
    case HistoryExportFormat::markdown: return markdown(records, exportedAt, zone);
    }
    return tl::unexpected(StoreError::exportFailed());
}

} // namespace quillotte::HistoryExport
