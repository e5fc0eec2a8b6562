#pragma once

#include <string>
#include <string_view>

namespace quillotte::platform {

// SHA-256 (OpenSSL EVP) of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

} // namespace quillotte::platform
