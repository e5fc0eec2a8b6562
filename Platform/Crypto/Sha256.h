#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte::platform {

// SHA-256 (OpenSSL EVP) of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// The same of a file's contents, read in pieces; none when it cannot be read.
std::optional<std::string> sha256HexOfFile(const std::filesystem::path& file);

} // namespace quillotte::platform
