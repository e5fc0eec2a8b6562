#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Modules/ModelRuntimes.h"
#include "Platform/Whisper/WhisperModelHub.h"
#include "ZudavavozIze/App/WhisperModelProviding.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quillotte {

// The Whisper model as it lies in the user's data folder
// ("whisper.cpp/models/<repository>/<variant>/ggml-model.bin", or the
// folder the defaults remember), and its download from the model hub. The
// hub is made for each download, so a machine without a network costs
// nothing until the user asks. Any thread may read; the download runs on
// the blocking pool.
class InstalledWhisperModels final : public WhisperModelProviding {
public:
    using HubMaker = std::function<tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError>()>;

    InstalledWhisperModels(std::shared_ptr<platform::UserDefaults> defaults, std::filesystem::path dataFolder,
                           BlockingPool& blocking, HubMaker makeHub);

    std::optional<std::filesystem::path> modelFolder() override;
    std::optional<std::string> variant() override;
    std::int64_t folderByteSize(const std::filesystem::path& folder) override;
    // The hub's errors, or writeFailed when the folder cannot be made.
    Task<tl::expected<std::filesystem::path, AnyError>> download(std::function<void(double)> progress) override;
    // The hub's listing, on the blocking pool; without a listing, the
    // hub's default variant. None when no hub can be made.
    Task<std::optional<std::string>> recommendedVariant() override;

    // The hub over HTTPS with its standard settings, from the model
    // runtimes (loaded at the first call). Errors: runtimeUnavailable, and
    // those of the hub's making.
    static HubMaker hubOf(std::shared_ptr<platform::ModelRuntimes> runtimes);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::filesystem::path base_;
    BlockingPool& blocking_;
    HubMaker makeHub_;
};

} // namespace quillotte
