/*
 * Compresses the bytes in one zlib call into a scratch buffer and keeps only the count.
 */
#include "Platform/Compression/RawDeflate.h"

#include <zlib.h>

#include <vector>

namespace quillotte::platform {

std::optional<std::size_t> rawDeflateSize(std::span<const std::byte> bytes) {
    z_stream stream{};
    // Negative window bits: a raw stream.
    if (deflateInit2(&stream, 5, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound gives the worst case for these settings, so a single Z_FINISH call has room to
    // end the stream; any result but Z_STREAM_END counts as failure.
    std::vector<unsigned char> out(deflateBound(&stream, uLong(bytes.size())) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return written;
}

} // namespace quillotte::platform
