#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DictationCore/Support/Enumeration.h"

namespace quillotte {

// Why a stored or imported form could not be decoded, with the path of keys
// (and array indices as text) from the top of the document to the failure.
struct DecodingError {
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };

    Kind kind = Kind::dataCorrupted;
    std::vector<std::string> codingPath;
    std::string description;

    friend bool operator==(const DecodingError&, const DecodingError&) = default;
};

template <>
struct EnumTable<DecodingError::Kind> {
    static constexpr std::array entries{
        EnumEntry{DecodingError::Kind::typeMismatch, "typeMismatch"},
        EnumEntry{DecodingError::Kind::keyNotFound, "keyNotFound"},
        EnumEntry{DecodingError::Kind::valueNotFound, "valueNotFound"},
        EnumEntry{DecodingError::Kind::dataCorrupted, "dataCorrupted"},
    };
};

inline std::string_view errorDomain(const DecodingError&) { return "quillotte.DecodingError"; }
inline long errorCode(const DecodingError& e) { return caseIndex(e.kind); }
inline std::string errorDescription(const DecodingError& e) { return e.description; }

} // namespace quillotte
