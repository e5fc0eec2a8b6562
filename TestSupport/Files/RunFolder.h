#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quillotte {

// A folder of this program run's own in the temporary folder, made on first
// use and removed with everything in it when the program ends: benchmarks
// write nowhere else, but for the language-model clean-up benchmark, which
// keeps the model it generates in the build tree (QUILLOTTE_BENCH_MODEL_DIR)
// so that later runs need not generate it again.
inline const std::filesystem::path& runFolder() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// A new empty folder inside the run's folder, for a benchmark that wants a
// clean start per case; it goes with the run's folder at the latest.
inline std::filesystem::path freshFolder() {
    std::string pattern = (runFolder() / "case-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

} // namespace quillotte
