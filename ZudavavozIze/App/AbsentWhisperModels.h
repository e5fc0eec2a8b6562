#pragma once

#include "ZudavavozIze/App/WhisperModelProviding.h"

namespace quillotte {

// The Whisper model side of a build without the Whisper engine: no model is
// ever found and a download fails at once, saying why.
class AbsentWhisperModels final : public WhisperModelProviding {
public:
    struct Error {
        friend bool operator==(Error, Error) = default;
    };

    std::optional<std::filesystem::path> modelFolder() override { return std::nullopt; }
    std::optional<std::string> variant() override { return std::nullopt; }
    std::int64_t folderByteSize(const std::filesystem::path& folder) override;
    Task<tl::expected<std::filesystem::path, AnyError>> download(std::function<void(double)> progress) override;
};

inline std::string_view errorDomain(AbsentWhisperModels::Error) { return "quillotte.WhisperModels"; }
inline long errorCode(AbsentWhisperModels::Error) { return 0; }
inline std::string errorDescription(AbsentWhisperModels::Error) {
    return "The large model cannot be downloaded in this version of Quillotte.";
}

} // namespace quillotte
