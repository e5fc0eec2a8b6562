#pragma once

#include "DictationSpeech/CoreAI/CoreAIAssetLocation.h"
#include "DictationSpeech/CoreAI/CoreAIAssetManifest.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/CoreAI/CoreAIStagingReceipt.h"

#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// Where the pairs of the second Whisper pipeline are staged and how they are
// checked: a staging folder per variant under the data folder
// ("CoreAI/<variant>"), holding "manifest.json", the two assets and the
// receipt "staged.json" (the staging operations of CoreAIPairStaging.h put them there). Every operation
// runs to completion on the caller's thread; nothing is kept between calls.
// Failures are CoreAIEngineFault or, where a file cannot be read or written,
// an error that names the file.
namespace CoreAIModelStaging {

inline constexpr std::string_view defaultVariant = "whisper-large-v3-turbo-q6";

std::optional<std::filesystem::path> stagingRoot();
std::optional<std::filesystem::path> stagingFolder(std::string_view variant);
// The folder with a manifest's asset path appended as a relative path ("/e"
// and "./e" name the folder's "e"); a trailing slash, which marks a folder,
// is not kept in the result.
std::filesystem::path assetPath(const std::filesystem::path& folder, std::string_view path);
// Errors: noAppGroup without a staging folder, else those of locate.
[[nodiscard]] tl::expected<CoreAIAssetLocation, AnyError> stagedLocation(std::string_view variant);
// Reads the manifest and checks that both assets exist; no digests.
// Errors: manifestMissing, manifestUnreadable, assetMissing.
[[nodiscard]] tl::expected<CoreAIAssetLocation, CoreAIEngineFault> locate(const std::filesystem::path& folder);
// Also compares both assets with their digests. Errors: those of locate,
// digestMismatch, a file that cannot be read.
[[nodiscard]] tl::expected<void, AnyError> verify(const std::filesystem::path& folder);
// SHA-256 of a file, or of a package folder (each regular file's relative
// path and digest, in path order): 64 lower-case hexadecimal digits.
// Errors: assetMissing, a file that cannot be read.
[[nodiscard]] tl::expected<std::string, AnyError> digest(const std::filesystem::path& asset);

// The manifest of a folder: manifestMissing or manifestUnreadable.
[[nodiscard]] tl::expected<CoreAIAssetManifest, CoreAIEngineFault> readManifest(const std::filesystem::path& folder);

} // namespace CoreAIModelStaging

} // namespace quillotte
