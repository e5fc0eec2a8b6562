#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// Where the Whisper model lives on disk and how it gets there, as the
// composition root asks. The synchronous reads run on the caller's thread.
class WhisperModelProviding {
public:
    virtual ~WhisperModelProviding() = default;
    // The usable model folder, or none.
    virtual std::optional<std::filesystem::path> modelFolder() = 0;
    // The stored variant name, or none.
    virtual std::optional<std::string> variant() = 0;
    // Every file's size under the folder, summed; 0 when it cannot be read.
    virtual std::int64_t folderByteSize(const std::filesystem::path& folder) = 0;
    // Downloads the recommended variant and records it; `progress` gets the
    // share done (0 to 1) from any thread. Gives the model folder.
    [[nodiscard]] virtual Task<tl::expected<std::filesystem::path, AnyError>> download(
        std::function<void(double)> progress) = 0;
    // The variant the model hub recommends for this machine, asked for
    // without downloading anything; none when there is no hub to ask.
    [[nodiscard]] virtual Task<std::optional<std::string>> recommendedVariant() { co_return std::nullopt; }
};

} // namespace quillotte
