#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <string_view>

namespace quillotte {

struct SqliteError;

// What went wrong in the persistence framework. `domain` and `code` name the
// failure underneath (an SQLite result code, a mirroring error) when there
// is one; the app logs errorCode(), the kind.
struct ModelError {
    enum class Kind {
        // A store file could not be opened or made (permissions, I/O, a lock
        // held for too long). Nothing was moved or written over.
        storeUnavailable,
        // The schema or configurations do not describe a container that can
        // be built (a class in no configuration, an application group name
        // that is not one, a store that does not allow saving).
        invalidConfiguration,
        fetchFailed,
        // The save was rolled back: nothing of it is in the store and nothing
        // of it is pending any more.
        saveFailed,
        // The mirror of a configuration into the cloud would not start.
        mirroringFailed,
    };

    Kind kind = Kind::storeUnavailable;
    std::string domain;
    long code = 0;
    std::string message;

    static ModelError sqlite(Kind kind, const SqliteError& error, std::string_view what);
};

template <>
struct EnumTable<ModelError::Kind> {
    using K = ModelError::Kind;
    static constexpr std::array entries{
        EnumEntry{K::storeUnavailable, "storeUnavailable"}, EnumEntry{K::invalidConfiguration, "invalidConfiguration"},
        EnumEntry{K::fetchFailed, "fetchFailed"},           EnumEntry{K::saveFailed, "saveFailed"},
        EnumEntry{K::mirroringFailed, "mirroringFailed"},
    };
};

inline std::string_view errorDomain(const ModelError&) { return "quillotte.ModelError"; }
inline long errorCode(const ModelError& e) { return caseIndex(e.kind); }
inline std::string errorDescription(const ModelError& e) { return e.message; }

} // namespace quillotte
