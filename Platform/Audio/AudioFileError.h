#pragma once

#include <string>
#include <string_view>

namespace quillotte::platform {

// Why an audio file could not be made or written: libsndfile's own text.
struct AudioFileError {
    std::string description;

    friend bool operator==(const AudioFileError&, const AudioFileError&) = default;
};

inline std::string_view errorDomain(const AudioFileError&) { return "quillotte.AudioFileError"; }
inline long errorCode(const AudioFileError&) { return 0; }
inline std::string errorDescription(const AudioFileError& e) { return e.description; }

} // namespace quillotte::platform
