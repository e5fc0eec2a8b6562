/*
 * Keeps one JSON file per package location and compute unit, so that the digest of a weights file
 * can be found again without hashing it. Recording stamps the weights with their size and
 * modification time. A lookup hands the digest out only while both still match, and the check for
 * presence goes through that same lookup. Paths are made canonical before they are hashed into a
 * file name or compared, so reader and writer must keep using the same helper. A failed read
 * counts as a miss, while a failed write or removal is an error.
 */
#include "Platform/CoreAI/WhisperCppModelCache.h"

#include "Platform/CoreAI/CoreAIRuntimeError.h"
#include "Platform/Crypto/Sha256.h"

#include "DictationCore/Support/JsonNumbers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace quillotte::platform {

namespace {

// Links and ".." are resolved as far as the path exists, so two spellings of one package, such as
// "a/../b" and "b", share an entry. When resolving fails, the path is only tidied as text and may
// stay relative.
std::string canonicalText(const std::filesystem::path& location) {
    std::error_code ec;
    auto resolved = std::filesystem::weakly_canonical(location, ec);
    return ec ? location.lexically_normal().string() : resolved.string();
}

AnyError cacheFailure(std::string detail) {
    return CoreAIRuntimeFailure{CoreAIRuntimeError::cacheFailed, std::move(detail)};
}

// The modification time is the raw tick count of the file clock, so it means something only beside
// another count from that clock.
struct Stamp {
    std::uintmax_t size = 0;
    long long modified = 0;
};

// Gives both values or none: weights that are gone become a miss in a lookup and an error in a
// recording.
std::optional<Stamp> stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return Stamp{size, (long long)time.time_since_epoch().count()};
}

// Parsing without exceptions turns damaged text into a discarded value. What comes back is an
// object, but its members may still be missing or of the wrong type.
std::optional<nlohmann::json> readEntry(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

} // namespace

std::filesystem::path WhisperCppModelCache::entryFile(const std::filesystem::path& location,
                                                      const SpecializationOptions& options) const {
    // The newline keeps path and unit name apart in the hashed text. The hash gives a flat name of
    // 64 digits plus ".json", 69 characters however long the path is.
    const std::string key =
        sha256Hex(canonicalText(location) + "\n" + std::string(caseName(options.preferredComputeUnitKind)));
    return folder_ / (key + ".json");
}

std::optional<std::string> WhisperCppModelCache::weightsDigest(const std::filesystem::path& location,
                                                               const SpecializationOptions& options,
                                                               const std::filesystem::path& weights) const {
    const auto entry = readEntry(entryFile(location, options));
    const auto stamp = stampOf(weights);
    if (!entry || !stamp) return std::nullopt;
    try {
        // The file name is only a hash, so the entry's own location has to confirm which package
        // it describes.
        if (entry->at("location").get<std::string>() != canonicalText(location)) return std::nullopt;
        if (entry->at("weights").get<std::string>() != canonicalText(weights)) return std::nullopt;
        // Read with range checks: the entry is a file anyone can edit.
        const auto size = JsonNumbers::integer(entry->at("size"), 0);
        // The epoch of the file clock is up to the library, so this count may be negative and gets
        // no zero argument as the size does.
        const auto modified = JsonNumbers::integer(entry->at("modified"));
        if (!size || std::uintmax_t(*size) != stamp->size) return std::nullopt;
        if (!modified || *modified != stamp->modified) return std::nullopt;
        auto digest = entry->at("weightsSHA256").get<std::string>();
        if (digest.size() != 64) return std::nullopt;
        return digest;
    } catch (const nlohmann::json::exception&) {
        // A missing member or one of the wrong type throws above; either way the entry counts as
        // absent.
        return std::nullopt;
    }
}

// The stamp is taken here, not when the digest was computed, so the digest must belong to the
// weights as they are at this call.
tl::expected<void, AnyError> WhisperCppModelCache::record(const std::filesystem::path& location,
                                                          const SpecializationOptions& options,
                                                          const std::filesystem::path& weights,
                                                          const std::string& digest) {
    const auto stamp = stampOf(weights);
    if (!stamp) return tl::unexpected(cacheFailure(fmt::format("{} cannot be read", weights.string())));
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return tl::unexpected(cacheFailure(fmt::format("{} cannot be made: {}", folder_.string(), ec.message())));
    nlohmann::ordered_json entry;
    entry["location"] = canonicalText(location);
    entry["compute"] = std::string(caseName(options.preferredComputeUnitKind));
    entry["weights"] = canonicalText(weights);
    entry["size"] = stamp->size;
    entry["modified"] = stamp->modified;
    entry["weightsSHA256"] = digest;
    const auto file = entryFile(location, options);
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces an older entry in one step. A reader sees the old entry or the new one, not half of
    // it.
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    {
        // The block ends the stream's life before the rename, so buffered text is written out
        // under the temporary name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << entry.dump();
        if (!out) return tl::unexpected(cacheFailure(fmt::format("{} cannot be written", temporary.string())));
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) return tl::unexpected(cacheFailure(fmt::format("{} cannot be written: {}", file.string(), ec.message())));
    return {};
}

tl::expected<bool, AnyError> WhisperCppModelCache::contains(const std::filesystem::path& location,
                                                            const SpecializationOptions& options) const {
    const auto entry = readEntry(entryFile(location, options));
    if (!entry) return false;
    try {
        // The caller names no weights, so the path comes from the entry itself and the lookup then
        // reads the entry again to check it.
        return bool(weightsDigest(location, options, entry->at("weights").get<std::string>()));
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

tl::expected<void, AnyError> WhisperCppModelCache::deleteEntry(const std::filesystem::path& location,
                                                               const SpecializationOptions& options) {
    std::error_code ec;
    std::filesystem::remove(entryFile(location, options), ec);
    // Removing a file that does not exist sets no error, so deleting an absent entry succeeds.
    if (ec)
        return tl::unexpected(
            cacheFailure(fmt::format("the entry of {} cannot be removed: {}", location.string(), ec.message())));
    return {};
}

tl::expected<void, AnyError> WhisperCppModelCache::deleteEntries(const std::filesystem::path& location) {
    std::error_code ec;
    if (!std::filesystem::exists(folder_, ec)) return {};
    // Hashed names cannot be searched by location, so the name is rebuilt for each compute unit.
    // The first failure ends the loop and leaves later entries in place.
    for (const auto kind : allCases<ComputeUnitKind>())
        if (auto removed = deleteEntry(location, SpecializationOptions{kind}); !removed) return removed;
    return {};
}

} // namespace quillotte::platform
