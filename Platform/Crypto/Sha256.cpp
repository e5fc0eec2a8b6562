/*
 * Computes SHA-256 digests through OpenSSL, in one call for bytes in memory and piece by piece for
 * a file, and spells both out through the same hexadecimal helper.
 */
#include "Platform/Crypto/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace quillotte::platform {

namespace {

std::string hexOf(const unsigned char* digest, unsigned int length) {
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The padding to two digits keeps the length fixed: byte 10 becomes "0a", not "a". The
        // third character of the buffer holds the terminator.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hexOf(digest, length);
}

std::optional<std::string> sha256HexOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        // The last read usually comes up short and fails the stream, yet it delivered bytes. A
        // file of 1.5 MiB gives 1 MiB, then 0.5 MiB, so the count decides.
        if (in.gcount() > 0 && EVP_DigestUpdate(context.get(), buffer.data(), std::size_t(in.gcount())) != 1)
            return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
    return hexOf(digest, length);
}

} // namespace quillotte::platform
