/*
 * Lists the reasons a recording can fail and pairs each with its name in a table. The free
 * functions at the end present a value as an error domain, code and description, using the generic
 * enum helpers.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string_view>

namespace quillotte {

// Why a take was not recorded. The recording controller chooses what to show.
enum class TeachRecorderError {
    microphoneUnavailable,
    engineUnavailable,
    couldNotWriteTheFile,
    stoppedBeforeTheMicrophoneOpened,
    theSceneWentAway,
};

template <>
struct EnumTable<TeachRecorderError> {
    using E = TeachRecorderError;
    // Entries follow the order of the enum and repeat its names; a new case needs a line in both.
    static constexpr std::array entries{
        EnumEntry{E::microphoneUnavailable, "microphoneUnavailable"},
        EnumEntry{E::engineUnavailable, "engineUnavailable"},
        EnumEntry{E::couldNotWriteTheFile, "couldNotWriteTheFile"},
        EnumEntry{E::stoppedBeforeTheMicrophoneOpened, "stoppedBeforeTheMicrophoneOpened"},
        EnumEntry{E::theSceneWentAway, "theSceneWentAway"},
    };
};

// The value is unused: its type selects the overload, and all cases share one domain.
inline std::string_view errorDomain(TeachRecorderError) { return "quillotte.TeachRecorderError"; }
inline long errorCode(TeachRecorderError e) { return caseIndex(e); }
inline std::string_view errorDescription(TeachRecorderError e) { return caseName(e); }

} // namespace quillotte
