/*
 * Maps the two file formats to their names, MIME types and dialog filters, and turns file bytes
 * into a document after checking their encoding.
 */
#include "DictationUI/Personalization/PersonalizationExportDocument.h"

#include "DictationCore/Text/Utf8.h"

namespace quillotte {

// The match is case-sensitive, so "CSV" gives none. The strings must stay in step with rawValue,
// which is the way back.
std::optional<PersonalizationFileFormat> PersonalizationFileFormats::fromRawValue(std::string_view raw) {
    if (raw == "csv") return PersonalizationFileFormat::csv;
    if (raw == "json") return PersonalizationFileFormat::json;
    return std::nullopt;
}

// Here and in the three functions below, whatever is not JSON is answered as CSV, so a new format
// needs a branch in each.
std::string_view PersonalizationFileFormats::rawValue(PersonalizationFileFormat format) {
    return format == PersonalizationFileFormat::json ? "json" : "csv";
}

std::string_view PersonalizationFileFormats::title(PersonalizationFileFormat format) {
    return format == PersonalizationFileFormat::json ? "JSON" : "CSV";
}

std::string_view PersonalizationFileFormats::contentType(PersonalizationFileFormat format) {
    return format == PersonalizationFileFormat::json ? "application/json" : "text/csv";
}

std::string PersonalizationFileFormats::nameFilter(PersonalizationFileFormat format) {
    return format == PersonalizationFileFormat::json ? "JSON (*.json)" : "CSV (*.csv)";
}

std::string PersonalizationExportDocument::importNameFilter() {
    return "Dictionary or snippet files (*.csv *.json *.txt)";
}

std::optional<PersonalizationExportDocument> PersonalizationExportDocument::fromBytes(std::string_view bytes) {
    // Checked over the whole input before anything is copied, so one bad sequence anywhere rejects
    // the file.
    if (!isValidUtf8(bytes)) return std::nullopt;
    // The byte-order mark spreadsheets put before UTF-8 text marks the
    // encoding; kept, it would garble the first row's first field.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Only one leading mark is dropped: six bytes of mark and "a,b" leave the three of "a,b".
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    return PersonalizationExportDocument{std::string(bytes)};
}

} // namespace quillotte
