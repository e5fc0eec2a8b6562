#pragma once

#include "DictationSpeech/CoreAI/CoreAIAssetManifest.h"
#include "DictationSpeech/CoreAI/CoreAIStagingReceipt.h"

#include "Platform/Bundle/Bundle.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillotte {

// Putting a pair of the second Whisper pipeline into its staging folder (see
// CoreAIModelStaging): the pair shipped among the application's resources,
// linked and recorded in a receipt, or an exported pair, copied. Every
// operation runs to completion on the caller's thread and never fails: every
// failure becomes the preview state returned.
namespace CoreAIModelStaging {

std::optional<std::filesystem::path> resourceFolder(const platform::Bundle& bundle);
std::optional<std::filesystem::path> resourcePairFolder(std::string_view variant, const platform::Bundle& bundle);
std::optional<std::filesystem::path> resourcePairFolder(std::string_view variant);
bool isStagingCurrent(const CoreAIAssetManifest& manifest, const std::filesystem::path& source,
                      const std::filesystem::path& destination);
// Copies the manifest, links the assets, verifies them through the links
// and writes the receipt; skipped when the receipt says it is current.
CoreAIPreviewState stagePair(const std::filesystem::path& source, const std::filesystem::path& staging);
CoreAIPreviewState stageResourcePair(std::string_view variant, const platform::Bundle& bundle);
CoreAIPreviewState stageResourcePair(std::string_view variant);
// Copies "manifest.json", "encoder.aimodel" and "decoder.aimodel" and verifies them.
CoreAIPreviewState copyExport(const std::filesystem::path& exportFolder, const std::filesystem::path& staging);
CoreAIPreviewState stageExport(const std::filesystem::path& exportFolder, std::string_view variant);
CoreAIPreviewState previewState(const std::filesystem::path& folder);
// The preview of a variant's staging folder; pass a std::string_view, as a literal would also name a folder.
CoreAIPreviewState previewState(std::string_view variant);

} // namespace CoreAIModelStaging

} // namespace quillotte
