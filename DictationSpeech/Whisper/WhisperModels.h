#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Whisper/WhisperModelHub.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Where the application's Whisper model lives and how it gets there. The
// base folder is the data folder's "whisper.cpp"; each downloaded variant
// lies in "models/<repository>/<variant>" below it. Three unprefixed user
// defaults remember the folder (relative to the base, or absolute in the
// older form) and the chosen variant. File-system trouble never fails these
// operations; only the download reports errors.
struct WhisperModels {
    static constexpr std::string_view relativeFolderKey = "whisperModelFolderRelative";
    static constexpr std::string_view folderKey = "whisperModelFolder";
    static constexpr std::string_view variantKey = "whisperModelVariant";
    static constexpr std::string_view facilityFolder = "whisper.cpp";
    static constexpr std::string_view defaultRepository = "ggerganov/whisper.cpp";

    static inline const std::vector<std::string> preferredVariants{
        "large-v3-v20240930_turbo", "large-v3_turbo", "large-v3-v20240930", "large-v3", "distil-large-v3", "medium"};

    // The data folder + "whisper.cpp".
    static std::filesystem::path baseFolder(const std::filesystem::path& dataFolder);
    // The folder holds the model file (an existence test).
    static bool holdsModels(const std::filesystem::path& folder);

    // The usable model folder from the settings, then the downloaded variants
    // in name order; one found outside the base folder is moved into it
    // (or deleted when a usable copy is already there; nothing at the
    // destination is ever replaced). Remembers the result; none when no
    // folder is usable.
    static std::optional<std::filesystem::path> modelFolder(platform::UserDefaults& defaults,
                                                           const std::filesystem::path& base,
                                                           std::string_view repository = defaultRepository);
    static std::optional<std::string> variant(const platform::UserDefaults& defaults);
    // Clears the user's model choice: both folder settings and the variant,
    // and with them the ledger's record of what was prepared for it.
    static void clearChoice(platform::UserDefaults& defaults);
    // Whether modelFolder would find a folder, without copying or
    // remembering anything.
    static bool findsModelFolder(const platform::UserDefaults& defaults, const std::filesystem::path& base,
                                 std::string_view repository = defaultRepository);

    // The variant to offer: the first supported, not disabled name that holds
    // the most preferred name; the support's default when none does.
    static std::string recommendedVariant(const platform::WhisperModelSupport& support);
    // The same for what the hub says it supports on this machine; never fails.
    static Task<std::string> recommendedVariant(BlockingPool& blocking, std::shared_ptr<platform::WhisperModelHub> hub);

    // Downloads the recommended variant into the base folder, records it and
    // returns its folder. Errors: the hub's (platform::WhisperFailure), or
    // writeFailed when the base folder cannot be made; no setting is
    // written then.
    static Task<tl::expected<std::filesystem::path, AnyError>> download(
        BlockingPool& blocking, std::shared_ptr<platform::WhisperModelHub> hub, platform::UserDefaults& defaults,
        std::filesystem::path base, std::function<void(double)> progress);

    static std::int64_t folderSize(const std::filesystem::path& folder);
    // 64-bit FNV-1a of the folder's resolved path, lower-case hex without
    // leading zeros.
    static std::string folderFingerprint(const std::filesystem::path& folder);

    // Steps of modelFolder, named for the tests.
    static std::vector<std::filesystem::path> candidateFolders(const platform::UserDefaults& defaults,
                                                               const std::filesystem::path& base,
                                                               std::string_view repository);
    static std::filesystem::path adoptIntoBase(const std::filesystem::path& found, const std::filesystem::path& base,
                                               std::string_view repository);
    static std::filesystem::path rememberFolder(const std::filesystem::path& folder, const std::filesystem::path& base,
                                                platform::UserDefaults& defaults);
};

} // namespace quillotte
