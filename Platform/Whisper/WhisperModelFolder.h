#pragma once

#include "Platform/Whisper/WhisperError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// What a download left in a model folder: where each file came from, its
// size and SHA-256 as the hub listed them. Written after every file was
// checked; read before the folder is used, so that a file changed or cut
// short since is caught.
struct WhisperModelManifest {
    struct File {
        std::string name;   // in the folder
        std::string source; // on the hub
        std::int64_t size = 0;
        std::string sha256;
        friend bool operator==(const File&, const File&) = default;
    };
    std::string repository;
    std::string revision;
    std::string variant;
    std::vector<File> files;

    friend bool operator==(const WhisperModelManifest&, const WhisperModelManifest&) = default;
};

// The layout of one model folder: the ggml model file, the manifest of its
// download and, optionally, a voice-activity model for chunked decoding.
// Unfinished downloads carry ".part" behind their names.
namespace WhisperModelFolder {

inline constexpr std::string_view modelFileName = "ggml-model.bin";
inline constexpr std::string_view manifestFileName = "download.json";
inline constexpr std::string_view voiceActivityModelFileName = "ggml-vad.bin";
inline constexpr std::string_view partialSuffix = ".part";

// The model file exists: a file-existence test only, cheap enough for
// availability questions.
bool holdsModel(const std::filesystem::path& folder);

// Everything short of loading: the folder exists, no download into it is
// unfinished, the model file is there, and every file the manifest lists
// has its listed size and SHA-256 (a folder without a manifest, made by
// hand, is taken as it is). Errors: folderMissing, downloadIncomplete,
// modelFileMissing, checksumMismatch (also for a manifest that cannot be
// read); each detail names the file and what is wrong with it.
[[nodiscard]] tl::expected<void, WhisperFailure> verify(const std::filesystem::path& folder);

// None when the folder has no manifest. Errors: checksumMismatch when the
// manifest is there but cannot be read.
[[nodiscard]] tl::expected<std::optional<WhisperModelManifest>, WhisperFailure> readManifest(
    const std::filesystem::path& folder);

// Written to a temporary file and renamed. Errors: writeFailed.
[[nodiscard]] tl::expected<void, WhisperFailure> writeManifest(const std::filesystem::path& folder,
                                                               const WhisperModelManifest& manifest);

} // namespace WhisperModelFolder

} // namespace quillotte::platform
