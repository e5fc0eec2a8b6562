#pragma once

#include "Platform/CoreAI/AIModelCache.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillotte::platform {

// The persistent model cache of the whisper.cpp runtime: one small JSON
// entry per model package and compute unit in a folder of its own, naming
// the package's weights file, its size and modification time and its
// SHA-256. A specialisation found here skips hashing the weights, which is
// what a first load spends its time on besides reading them. An entry whose
// weights changed since (size or time) does not count.
class WhisperCppModelCache final : public AIModelCache {
public:
    explicit WhisperCppModelCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    tl::expected<bool, AnyError> contains(const std::filesystem::path& location,
                                          const SpecializationOptions& options) const override;
    tl::expected<void, AnyError> deleteEntry(const std::filesystem::path& location,
                                             const SpecializationOptions& options) override;
    tl::expected<void, AnyError> deleteEntries(const std::filesystem::path& location) override;

    // The weights' SHA-256 recorded for the package, when its entry is current.
    std::optional<std::string> weightsDigest(const std::filesystem::path& location, const SpecializationOptions& options,
                                             const std::filesystem::path& weights) const;
    // Records the entry. Errors: cacheFailed when it cannot be written.
    [[nodiscard]] tl::expected<void, AnyError> record(const std::filesystem::path& location,
                                                      const SpecializationOptions& options,
                                                      const std::filesystem::path& weights, const std::string& digest);

private:
    std::filesystem::path entryFile(const std::filesystem::path& location, const SpecializationOptions& options) const;

    std::filesystem::path folder_;
};

} // namespace quillotte::platform
