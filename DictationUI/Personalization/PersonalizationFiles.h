#pragma once

#include "DictationUI/Personalization/PersonalizationExportDocument.h"

#include <optional>
#include <string>

namespace quillotte {

// The files behind the panes' import and export.
namespace PersonalizationFiles {

// The whole file, or none when it cannot be opened.
std::optional<std::string> read(const std::string& path);
// Written whole or not at all (a temporary file renamed into place).
bool write(const std::string& path, const PersonalizationExportDocument& document);
// Imports read JSON when the extension is "json" in any letter case.
bool isJSONPath(const std::string& path);

inline constexpr const char* cannotOpenNotice = "That file could not be opened.";
inline constexpr const char* cannotWriteNotice = "The export could not be written. Pick another folder and try again.";

} // namespace PersonalizationFiles

} // namespace quillotte
