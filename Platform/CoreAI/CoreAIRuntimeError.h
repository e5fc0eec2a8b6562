#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <string_view>

namespace quillotte::platform {

// Why an operation of the inference runtime failed.
enum class CoreAIRuntimeError {
    modelUnreadable,   // the asset is missing, not a model package, or its weights cannot be read
    specializationFailed, // the model could not be made ready for the compute unit
    invalidArguments,  // a run was given a missing array, or one of the wrong shape or element type
    runFailed,         // the backend failed while it ran the function
    cacheFailed,       // the model cache could not be read or changed
};

struct CoreAIRuntimeFailure {
    CoreAIRuntimeError error = CoreAIRuntimeError::runFailed;
    std::string detail;

    friend bool operator==(const CoreAIRuntimeFailure&, const CoreAIRuntimeFailure&) = default;
};

inline std::string_view errorDomain(const CoreAIRuntimeFailure&) { return "quillotte.CoreAIRuntimeError"; }
inline long errorCode(const CoreAIRuntimeFailure& f) { return static_cast<long>(f.error); }
inline std::string errorDescription(const CoreAIRuntimeFailure& f) { return f.detail; }

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::CoreAIRuntimeError> {
    using E = quillotte::platform::CoreAIRuntimeError;
    static constexpr std::array entries{
        EnumEntry{E::modelUnreadable, "modelUnreadable"},
        EnumEntry{E::specializationFailed, "specializationFailed"},
        EnumEntry{E::invalidArguments, "invalidArguments"},
        EnumEntry{E::runFailed, "runFailed"},
        EnumEntry{E::cacheFailed, "cacheFailed"},
    };
};
