/*
 * Defines the export formats and the constant lookups from a format to its file extension, display
 * name and MIME type. The two table specializations tie each case to its name, and the hash builds
 * on the raw value they supply. A new format needs an entry in the table and a case in each of the
 * three switches.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The formats the history is exported in. Raw values are the case names.
enum class HistoryExportFormat { json, csv, markdown };

template <>
struct EnumTable<HistoryExportFormat> {
    static constexpr std::array entries{EnumEntry{HistoryExportFormat::json, "json"},
                                        EnumEntry{HistoryExportFormat::csv, "csv"},
                                        EnumEntry{HistoryExportFormat::markdown, "markdown"}};
};
template <>
struct RawValueTable<HistoryExportFormat> : CaseNameRawValues<HistoryExportFormat> {};

// "json", "csv", "md".
constexpr std::string_view fileExtension(HistoryExportFormat format) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a format missing here.
    switch (format) {
    case HistoryExportFormat::json: return "json";
    case HistoryExportFormat::csv: return "csv";
    case HistoryExportFormat::markdown: return "md";
    }
    // Reached only by a value outside the three cases, such as one cast from an integer; the
    // result is an empty view.
    return {};
}

// "JSON", "CSV", "Markdown".
constexpr std::string_view displayName(HistoryExportFormat format) {
    switch (format) {
    case HistoryExportFormat::json: return "JSON";
    case HistoryExportFormat::csv: return "CSV";
    case HistoryExportFormat::markdown: return "Markdown";
    }
    return {};
}

// The MIME type of a file in the format.
constexpr std::string_view mimeType(HistoryExportFormat format) {
    switch (format) {
    case HistoryExportFormat::json: return "application/json";
    case HistoryExportFormat::csv: return "text/csv";
    case HistoryExportFormat::markdown: return "text/markdown";
    }
    return {};
}

} // namespace quillotte

template <>
struct std::hash<quillotte::HistoryExportFormat> {
    std::size_t operator()(quillotte::HistoryExportFormat f) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(f));
    }
};
