#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace quillotte {

// A failed file-system operation of the take storage: the system's error
// (errno) and the path it concerned.
struct FileSystemError {
    std::error_code code;
    std::string path;

    friend bool operator==(const FileSystemError&, const FileSystemError&) = default;
};

inline std::string_view errorDomain(const FileSystemError&) { return "quillotte.FileSystemError"; }
inline long errorCode(const FileSystemError& e) { return e.code.value(); }
inline std::string errorDescription(const FileSystemError& e) { return e.path + ": " + e.code.message(); }

} // namespace quillotte
