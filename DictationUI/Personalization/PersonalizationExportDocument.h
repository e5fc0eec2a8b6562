#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The two formats the dictionary and snippets panes export.
enum class PersonalizationFileFormat { csv, json };

struct PersonalizationFileFormats {
    static constexpr std::array<PersonalizationFileFormat, 2> allCases{PersonalizationFileFormat::csv,
                                                                       PersonalizationFileFormat::json};
    // "csv" or "json" exactly; nothing else names a format.
    static std::optional<PersonalizationFileFormat> fromRawValue(std::string_view raw);
    static std::string_view rawValue(PersonalizationFileFormat format);
    static std::string_view title(PersonalizationFileFormat format);
    // The MIME type, which the save dialog filters on.
    static std::string_view contentType(PersonalizationFileFormat format);
    // "CSV (*.csv)" and the like, for a file dialog.
    static std::string nameFilter(PersonalizationFileFormat format);
};

// An export or import file of the personalization panes: finished CSV or
// JSON text, turned into file bytes and back. Nothing is added or removed:
// no byte-order mark, no trailing line feed, line endings as they are.
struct PersonalizationExportDocument {
    std::string text;

    // CSV, JSON and plain text can be read; plain text is never written.
    static constexpr std::array<std::string_view, 3> readableContentTypes{"text/csv", "application/json", "text/plain"};
    static constexpr std::array<std::string_view, 2> writableContentTypes{"text/csv", "application/json"};
    // The open dialog's filter: the three readable kinds, and no other file.
    static std::string importNameFilter();

    // There is no Cocoa corrupt-file error here: an unreadable file is no document.
    // None when the bytes are not UTF-8 (a Latin-1 or UTF-16 file): nothing
    // is read partly. An empty file is an empty document; a leading UTF-8
    // byte-order mark is not part of the text.
    static std::optional<PersonalizationExportDocument> fromBytes(std::string_view bytes);
    // The UTF-8 bytes of the text, the same for every format.
    const std::string& bytes() const { return text; }

    friend bool operator==(const PersonalizationExportDocument&, const PersonalizationExportDocument&) = default;
};

} // namespace quillotte
