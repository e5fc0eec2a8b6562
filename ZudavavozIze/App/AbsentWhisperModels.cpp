#include "ZudavavozIze/App/AbsentWhisperModels.h"

#include <system_error>

namespace quillotte {

// Reports no errors: a folder that cannot be opened gives 0, a file whose size cannot be read adds
// nothing, and an error during the walk ends it with the sum so far. Links to regular files count
// with their target's size.
std::int64_t AbsentWhisperModels::folderByteSize(const std::filesystem::path& folder) {
    std::int64_t total = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError) total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

Task<tl::expected<std::filesystem::path, AnyError>> AbsentWhisperModels::download(std::function<void(double)>) {
    co_return tl::unexpected(AnyError(Error{}));
}

} // namespace quillotte
