#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte {

// Why an import file was rejected as a whole.
enum class PortabilityError {
    // A JSON reader was given bytes that are not UTF-8.
    notText,
    // The file holds no row, or no row was accepted.
    noRows,
    // Not the JSON form of an export, or a JSON writer could not encode.
    badJSON,
};

template <>
struct EnumTable<PortabilityError> {
    static constexpr std::array entries{
        EnumEntry{PortabilityError::notText, "notText"},
        EnumEntry{PortabilityError::noRows, "noRows"},
        EnumEntry{PortabilityError::badJSON, "badJSON"},
    };
};

// The text the panes show.
constexpr std::string_view message(PortabilityError error) {
    switch (error) {
    case PortabilityError::notText: return "That file is not plain text.";
    case PortabilityError::noRows: return "That file has no entries in it.";
    case PortabilityError::badJSON: return "That file is not a dictionary or snippet export.";
    }
    return {};
}

inline std::string_view errorDomain(PortabilityError) { return "quillotte.PortabilityError"; }
inline long errorCode(PortabilityError e) { return caseIndex(e); }
inline std::string_view errorDescription(PortabilityError e) { return message(e); }

} // namespace quillotte
