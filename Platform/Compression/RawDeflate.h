#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace quillotte::platform {

// The length of the bytes compressed as one raw DEFLATE stream (no zlib
// header or checksum) through zlib at level 5; none when compression fails.
std::optional<std::size_t> rawDeflateSize(std::span<const std::byte> bytes);

} // namespace quillotte::platform
