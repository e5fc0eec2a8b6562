#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte::platform {

// Why a spell checker could not be made.
enum class SpellingError {
    // No dictionary (.aff and .dic) for the locale in any searched folder,
    // or a named file cannot be read.
    dictionaryNotFound,
    // The dictionary is in an encoding other than UTF-8.
    unsupportedEncoding,
};

} // namespace quillotte::platform

namespace quillotte {
template <>
struct EnumTable<platform::SpellingError> {
    static constexpr std::array entries{
        EnumEntry{platform::SpellingError::dictionaryNotFound, "dictionaryNotFound"},
        EnumEntry{platform::SpellingError::unsupportedEncoding, "unsupportedEncoding"},
    };
};
} // namespace quillotte

namespace quillotte::platform {
inline std::string_view errorDomain(SpellingError) { return "quillotte.SpellingError"; }
inline long errorCode(SpellingError e) { return caseIndex(e); }
} // namespace quillotte::platform
