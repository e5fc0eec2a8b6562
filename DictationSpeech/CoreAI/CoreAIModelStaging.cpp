/*
 * Finds a staged model pair on disk and checks it, working from the folder's manifest.
 * readManifest supplies the asset paths, compute names and digests; locate turns these into
 * resolved locations after checking existence, and verify goes further by hashing both assets
 * through digest. stagedLocation is the same path starting from a variant name instead of a
 * folder. No state is held in memory, so each call reads the manifest again and sees the folder as
 * it is at that moment.
 */
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"

#include "DictationCore/Text/Normalization.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Paths/Paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace quillotte::CoreAIModelStaging {

namespace {

namespace fs = std::filesystem;

// Follows symbolic links in the part of the path that exists. On an error the path comes back
// unchanged, so callers get a usable path either way.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    auto out = fs::weakly_canonical(p, ec);
    return ec ? p : out;
}

bool itemExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec); // follows symbolic links: a dangling link does not exist
}

// Builds the error for a file that exists but cannot be read, which keeps it distinct from the
// assetMissing fault.
AnyError unreadable(const fs::path& file) {
    return AnyError::foreign("quillotte.FileError", 0, fmt::format("{} could not be read", file.string()));
}

// Binary mode keeps the bytes as stored. None means that opening or reading failed, while an empty
// file need not be reported as a failure by the stream checks here.
std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// A manifest path that ends in "/" names a folder: a file there does not count.
bool assetExists(const fs::path& folder, const std::string& path) {
    // assetPath drops the trailing slash, so the folder rule has to be decided from the manifest's
    // own text, not from the joined path.
    const fs::path asset = assetPath(folder, path);
    if (!path.ends_with('/')) return itemExists(asset);
    std::error_code ec;
    return fs::is_directory(asset, ec);
}

// A compute name that is not a known raw value selects the CPU instead of failing the whole
// lookup.
CoreAIComputePreference preference(const std::string& compute) {
    return fromRawValue<CoreAIComputePreference>(compute).value_or(CoreAIComputePreference::cpu);
}

} // namespace

// The manifest text is made relative first because joining an absolute path with "/" would discard
// the folder. For folder "/s", the path "/enc/" becomes "enc/", the join gives "/s/enc/", and the
// loop strips the empty last part to leave "/s/enc". The loop's second condition ends it at a bare
// root, whose parent is itself.
fs::path assetPath(const fs::path& folder, std::string_view path) {
    fs::path appended = folder / fs::path(std::string(path)).relative_path().lexically_normal();
    while (!appended.has_filename() && appended.has_relative_path()) appended = appended.parent_path();
    return appended;
}

// The data folder is this system's application-support folder (under XDG_DATA_HOME), so the root is never absent.
std::optional<fs::path> stagingRoot() { return platform::Paths::current().data() / "CoreAI"; }

// relative_path keeps an absolute variant from replacing the root in the join: "/x" ends up as "x"
// under it.
std::optional<fs::path> stagingFolder(std::string_view variant) {
    auto root = stagingRoot();
    if (!root) return std::nullopt;
    return *root / fs::path(std::string(variant)).relative_path();
}

// An absent manifest and one that is present but unreadable or undecodable are separate faults. A
// manifest.json that is a dangling link counts as absent.
tl::expected<CoreAIAssetManifest, CoreAIEngineFault> readManifest(const fs::path& folder) {
    const fs::path file = folder / "manifest.json";
    if (!itemExists(file)) return tl::unexpected(CoreAIEngineFault::manifestMissing(folder.string()));
    auto text = readWhole(file);
    if (!text) return tl::unexpected(CoreAIEngineFault::manifestUnreadable(fmt::format("{} could not be read", file.string())));
    auto manifest = CoreAIAssetManifest::decode(*text);
    if (!manifest) return tl::unexpected(CoreAIEngineFault::manifestUnreadable(manifest.error().description));
    return *manifest;
}

// The encoder is checked first, so when both assets are absent the fault names the encoder.
tl::expected<CoreAIAssetLocation, CoreAIEngineFault> locate(const fs::path& folder) {
    auto manifest = readManifest(folder);
    if (!manifest) return tl::unexpected(manifest.error());
    const fs::path encoder = assetPath(folder, manifest->encoder.path);
    const fs::path decoder = assetPath(folder, manifest->decoder.path);
    if (!assetExists(folder, manifest->encoder.path))
        return tl::unexpected(CoreAIEngineFault::assetMissing(manifest->encoder.path));
    if (!assetExists(folder, manifest->decoder.path))
        return tl::unexpected(CoreAIEngineFault::assetMissing(manifest->decoder.path));
    // Staged assets may be links, so the location carries the resolved targets and its users open
    // the real files.
    return CoreAIAssetLocation{manifest->variant, resolved(encoder), resolved(decoder), preference(manifest->encoder.compute),
                               preference(manifest->decoder.compute)};
}

tl::expected<CoreAIAssetLocation, AnyError> stagedLocation(std::string_view variant) {
    auto folder = stagingFolder(variant);
    if (!folder) return tl::unexpected(AnyError(CoreAIEngineFault::noAppGroup()));
    auto location = locate(*folder);
    if (!location) return tl::unexpected(AnyError(location.error()));
    return *location;
}

// The asset is resolved first, so a staged link and the package it points to give the same digest.
// A plain file is hashed directly; a folder is hashed through a listing of its files.
tl::expected<std::string, AnyError> digest(const fs::path& asset) {
    const fs::path at = resolved(asset);
    std::error_code ec;
    const auto status = fs::status(at, ec);
    if (ec || !fs::exists(status)) return tl::unexpected(AnyError(CoreAIEngineFault::assetMissing(at.filename().string())));
    if (!fs::is_directory(status)) {
        auto hex = platform::sha256HexOfFile(at);
        if (!hex) return tl::unexpected(unreadable(at));
        return *hex;
    }
    fs::recursive_directory_iterator it(at, ec);
    if (ec) return tl::unexpected(AnyError(CoreAIEngineFault::assetMissing(at.filename().string())));
    std::vector<std::string> files;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A sub-folder that cannot be listed ends the digest, as a plainly wrong result: skipped, its files
        // would be left out of a digest that claims to cover the package.
        if (ec) return tl::unexpected(unreadable(at));
        // Symbolic links (and what they point to) are not part of a package.
        const auto kind = it->symlink_status(ec);
        if (ec) return tl::unexpected(unreadable(it->path()));
        if (fs::is_regular_file(kind)) files.push_back(it->path().lexically_relative(at).generic_string());
    }
    // A failed increment turns the iterator into the end iterator and so leaves the loop; its
    // error is caught here, before a partial listing can be hashed.
    if (ec) return tl::unexpected(unreadable(at));
    // Directory order is unspecified, so sorting makes the digest repeatable. Names are compared
    // in NFC, which gives composed and decomposed spellings the same place, but the listing keeps
    // each name as stored.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return nfc(a) < nfc(b); });
    std::string listing;
    for (const auto& relative : files) {
        auto hex = platform::sha256HexOfFile(at / relative);
        if (!hex) return tl::unexpected(unreadable(at / relative));
        // A file "a/w" adds "a/w", a newline, its digest and a newline, so renaming or moving a
        // file changes the result as much as editing it.
        listing += relative + "\n" + *hex + "\n";
    }
    return platform::sha256Hex(listing);
}

// Stops at the first asset that is missing, unreadable or different, encoder before decoder.
tl::expected<void, AnyError> verify(const fs::path& folder) {
    auto manifest = readManifest(folder);
    if (!manifest) return tl::unexpected(AnyError(manifest.error()));
    for (const CoreAIAssetManifestEntry* entry : {&manifest->encoder, &manifest->decoder}) {
        const fs::path asset = assetPath(folder, entry->path);
        if (!assetExists(folder, entry->path))
            return tl::unexpected(AnyError(CoreAIEngineFault::assetMissing(entry->path)));
        auto actual = digest(asset);
        if (!actual) return tl::unexpected(actual.error());
        std::string expected = entry->sha256;
        // digest yields lower-case digits while a manifest may use upper case, so the expected
        // text is lowered before the exact comparison.
        std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (*actual != expected)
            return tl::unexpected(AnyError(CoreAIEngineFault::digestMismatch(entry->path, expected, *actual)));
    }
    return {};
}

} // namespace quillotte::CoreAIModelStaging
