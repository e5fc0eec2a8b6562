/*
 * Fills a staging folder in one of two ways and reports the outcome as a preview state. stagePair
 * links the assets of a source folder and records them in a receipt, which isStagingCurrent reads
 * on a later call to skip the work; copyExport makes real copies instead. Both clear old items
 * through clear, which refuses names outside the staging folder, and both run verify on the result
 * before previewState describes it. All state between calls lives on disk, in the folder and its
 * receipt.
 */
#include "DictationSpeech/CoreAI/CoreAIPairStaging.h"

#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quillotte::CoreAIModelStaging {

namespace {

namespace fs = std::filesystem;

const platform::Logger& log() {
    static const platform::Logger logger("CoreAI");
    return logger;
}

// Digests are recorded and compared in lower case, so a manifest that only changes the case of its
// digits does not cause a new staging.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Used both when the receipt is written and when it is compared, so two spellings of the same
// source folder match.
std::string resolvedPath(const fs::path& p) {
    std::error_code ec;
    auto out = fs::weakly_canonical(p, ec);
    return (ec ? p : out).string();
}

bool itemExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Keeps the system's error code and message beside a text that says what was being done.
AnyError fileError(const std::string& what, const std::error_code& ec) {
    return AnyError::foreign("quillotte.FileError", ec.value(), fmt::format("{}: {}", what, ec.message()));
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61, below 0x20, and names
// with accented letters would be refused.
bool holdsControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Whether `item` lies strictly below `folder` once both are resolved. The
// item's own last part is not followed: it may be a link staging made,
// which is removed as a link.
bool liesBelow(const fs::path& item, const fs::path& folder) {
    // For folder "/d/s", the item "/d/s/a/enc" gives "a/enc" and passes. "/d/s/../x" resolves to
    // "/d/x", gives "../x" and is refused, and "/d/s" itself gives "." and is refused too.
    if (holdsControlCharacter(item.string())) return false;
    const fs::path name = item.filename();
    if (name.empty() || name == "." || name == "..") return false;
    std::error_code ec;
    // canonical needs the folder to exist, so the staging folder must be made before anything is
    // cleared; otherwise each item is refused.
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    // The parent may not exist yet for a nested asset, hence the weak form. It still follows links
    // in the part that exists, so a sub-folder linked to a place elsewhere is found to lie
    // outside.
    const fs::path parent = fs::weakly_canonical(item.parent_path(), ec);
    if (ec) return false;
    const fs::path relative = (parent / name).lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// Removes what is at the name, a dangling link included; never what a link
// points to, and nothing that is not below the staging folder.
tl::expected<void, AnyError> clear(const fs::path& item, const fs::path& staging) {
    // Refused outside the staging folder, as input handled unsafely: a manifest's path names what is removed.
    if (!liesBelow(item, staging))
        return tl::unexpected(
            AnyError::foreign("quillotte.FileError", 0,
                              fmt::format("{} is not inside the staging folder {}; nothing was removed", item.string(),
                                          staging.string())));
    std::error_code ec;
    // symlink_status looks at the name itself, so a dangling link is seen as present and gets
    // removed. Nothing at the name counts as success.
    const auto status = fs::symlink_status(item, ec);
    if (ec) return {}; // cannot tell: leave the name alone
    if (!fs::exists(status)) return {};
    fs::remove_all(item, ec);
    if (ec) return tl::unexpected(fileError(fmt::format("{} could not be removed", item.string()), ec));
    return {};
}

// The order matters. The old receipt goes before any asset is linked and the new one is written
// last, after verify, so a run that fails between the two leaves no receipt claiming a finished
// staging.
tl::expected<void, AnyError> linkAndRecord(const fs::path& source, const fs::path& staging,
                                           const CoreAIAssetManifest& manifest) {
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return tl::unexpected(fileError(fmt::format("{} could not be made", staging.string()), ec));
    for (const std::string& name :
         {std::string("manifest.json"), std::string("staged.json"), manifest.encoder.path, manifest.decoder.path})
        if (auto cleared = clear(assetPath(staging, name), staging); !cleared) return cleared;
    // copy_file without an overwrite option fails when the target exists, and so does
    // create_symlink below; both rely on the clearing above.
    fs::copy_file(source / "manifest.json", staging / "manifest.json", ec);
    if (ec) return tl::unexpected(fileError("manifest.json could not be copied", ec));
    for (const CoreAIAssetManifestEntry* entry : {&manifest.encoder, &manifest.decoder}) {
        // The link's target must be absolute, since a relative target is looked up from the link's
        // own folder and not from the working directory.
        const fs::path asset = fs::absolute(assetPath(source, entry->path), ec);
        // create_symlink succeeds even for a target that does not exist, so the source asset is
        // checked beforehand.
        if (!itemExists(asset)) return tl::unexpected(AnyError(CoreAIEngineFault::assetMissing(entry->path)));
        const fs::path link = assetPath(staging, entry->path);
        // The link's folder is made first, as a failure otherwise: a nested asset path could never be linked.
        fs::create_directories(link.parent_path(), ec);
        fs::create_symlink(asset, link, ec);
        if (ec) return tl::unexpected(fileError(fmt::format("{} could not be linked", entry->path), ec));
    }
    // Hashes the assets through the new links, which proves that the links lead to the content the
    // manifest promises.
    if (auto verified = verify(staging); !verified) return verified;
    // The schema number 1 must agree with the one isStagingCurrent accepts, or every later call
    // would stage again.
    CoreAIStagingReceipt receipt{1, manifest.variant, resolvedPath(source), lowered(manifest.encoder.sha256),
                                 lowered(manifest.decoder.sha256)};
    const std::optional<std::string> encoded = receipt.encode();
    if (!encoded)
        return tl::unexpected(
            AnyError::foreign("quillotte.FileError", 0, "staged.json could not be encoded: a text in it is not UTF-8"));
    std::ofstream out(staging / "staged.json", std::ios::binary | std::ios::trunc);
    out << *encoded;
    // Closing flushes the buffer, so the check that follows also sees a write that fails only at
    // that point, as well as a failed open.
    out.close();
    if (!out) return tl::unexpected(AnyError::foreign("quillotte.FileError", 0, "staged.json could not be written"));
    return {};
}

} // namespace

// An extension uses the resources of the bundle that holds it: "A/B/C.appex" leads two levels up
// to "A". If "A" does not open as a bundle or has no resource folder, "A" itself is returned.
std::optional<fs::path> resourceFolder(const platform::Bundle& bundle) {
    if (bundle.bundleURL.extension() == ".appex") {
        const fs::path container = bundle.bundleURL.parent_path().parent_path();
        if (auto outer = platform::Bundle::open(container); outer && outer->resourceURL) return *outer->resourceURL;
        return container;
    }
    return bundle.resourceURL;
}

// The manifest marks a shipped pair; without it the folder is treated as absent, even if assets
// are there.
std::optional<fs::path> resourcePairFolder(std::string_view variant, const platform::Bundle& bundle) {
    auto resources = resourceFolder(bundle);
    if (!resources) return std::nullopt;
    fs::path folder = *resources / "CoreAI" / fs::path(std::string(variant));
    if (!itemExists(folder / "manifest.json")) return std::nullopt;
    return folder;
}

std::optional<fs::path> resourcePairFolder(std::string_view variant) {
    return resourcePairFolder(variant, platform::Bundle::main());
}

// Compares the receipt with the source and its manifest without hashing any asset, which keeps the
// repeated call cheap. An absent or undecodable receipt, or another schema, simply means not
// current.
bool isStagingCurrent(const CoreAIAssetManifest& manifest, const fs::path& source, const fs::path& destination) {
    std::ifstream in(destination / "staged.json", std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    auto receipt = CoreAIStagingReceipt::decode(text.str());
    if (!receipt || receipt->schema != 1) return false;
    // Links hold absolute targets, so a source folder that has moved needs new links even when its
    // digests are the same.
    if (receipt->source != resolvedPath(source)) return false;
    if (receipt->encoderSHA256 != lowered(manifest.encoder.sha256)) return false;
    if (receipt->decoderSHA256 != lowered(manifest.decoder.sha256)) return false;
    // A matching receipt is not enough: locate confirms that the staged manifest still reads and
    // that both assets still exist, so a link whose target has gone leads to a new staging.
    return locate(destination).has_value();
}

// Presence here means that locate succeeds; digests are not compared. The variant shown comes from
// the manifest, not from the folder's name.
CoreAIPreviewState previewState(const fs::path& folder) {
    auto location = locate(folder);
    if (!location) return {folder.string(), false, location.error().message()};
    return {folder.string(), true, location->variant + ", encoder and decoder present"};
}

CoreAIPreviewState previewState(std::string_view variant) {
    auto folder = stagingFolder(variant);
    if (!folder) return {"", false, "No App Group on this build"};
    return previewState(*folder);
}

// Reads the source manifest first, so a source without a readable one leaves the staging folder
// untouched.
CoreAIPreviewState stagePair(const fs::path& source, const fs::path& staging) {
    const std::string folderPath = staging.string();
    const auto failed = [&](const AnyError& error) {
        // A CoreAIEngineFault carries a message fit for display. Other errors show a general text,
        // and their description goes to the log alone.
        if (auto fault = error.as<CoreAIEngineFault>()) {
            log().error("staging failed: %{public}s", fault->message());
            return CoreAIPreviewState{folderPath, false, fault->message()};
        }
        log().error("staging failed: %{public}s", error.description());
        return CoreAIPreviewState{folderPath, false, "The staging failed"};
    };
    auto manifest = readManifest(source);
    if (!manifest) return failed(manifest.error());
    if (isStagingCurrent(*manifest, source, staging)) return previewState(staging);
    if (auto staged = linkAndRecord(source, staging, *manifest); !staged) return failed(staged.error());
    log().notice("staged the bundled Core AI pair, variant %{public}s", manifest->variant);
    return previewState(staging);
}

// Without a shipped pair the result describes whatever the staging folder already holds, such as a
// pair copied there by copyExport.
CoreAIPreviewState stageResourcePair(std::string_view variant, const platform::Bundle& bundle) {
    auto staging = stagingFolder(variant);
    if (!staging) return {"", false, "No App Group on this build"};
    auto source = resourcePairFolder(variant, bundle);
    if (!source) return previewState(*staging);
    return stagePair(*source, *staging);
}

CoreAIPreviewState stageResourcePair(std::string_view variant) {
    return stageResourcePair(variant, platform::Bundle::main());
}

// Works with three fixed names rather than the manifest's paths. The verify at the end reads the
// copied manifest, so a manifest that names other assets is reported as a failure unless those
// exist too.
CoreAIPreviewState copyExport(const fs::path& exportFolder, const fs::path& staging) {
    const std::string folderPath = staging.string();
    const auto failed = [&](const AnyError& error) {
        if (auto fault = error.as<CoreAIEngineFault>()) return CoreAIPreviewState{folderPath, false, fault->message()};
        return CoreAIPreviewState{folderPath, false, "The copy failed"};
    };
    std::error_code ec;
    // Needed before the loop, since clear refuses to act when the staging folder does not exist.
    fs::create_directories(staging, ec);
    if (ec) return failed(fileError("the staging folder could not be made", ec));
    for (const char* name : {"manifest.json", "encoder.aimodel", "decoder.aimodel"}) {
        const fs::path from = exportFolder / name;
        // Checked before the old copy is cleared, so an item absent from the export leaves its
        // staged counterpart in place.
        if (!itemExists(from)) return failed(CoreAIEngineFault::assetMissing(name));
        // A dangling link goes too, as a plainly wrong result otherwise: left in place, it fails every copy over it.
        if (auto cleared = clear(staging / name, staging); !cleared) return failed(cleared.error());
        // The recursive option covers assets that are folders. Links inside them stay links, and
        // digest leaves links out of its listing.
        fs::copy(from, staging / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) return failed(fileError(fmt::format("{} could not be copied", name), ec));
    }
    if (auto verified = verify(staging); !verified) return failed(verified.error());
    return previewState(staging);
}

CoreAIPreviewState stageExport(const fs::path& exportFolder, std::string_view variant) {
    auto staging = stagingFolder(variant);
    if (!staging) return {"", false, "No staging folder on this build"};
    return copyExport(exportFolder, *staging);
}

} // namespace quillotte::CoreAIModelStaging
