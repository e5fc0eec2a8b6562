#pragma once

#include <filesystem>
#include <functional>

namespace quillotte::platform {

// The application's folders. With QUILLOTTE_HOME set (tests set it) all three
// live under it: config/, data/, cache/. Otherwise they follow the XDG base
// directories: $XDG_CONFIG_HOME/quillotte (settings), $XDG_DATA_HOME/quillotte
// (store, models, voice takes), $XDG_CACHE_HOME/quillotte, where an unset,
// empty or relative XDG variable falls back to ~/.config, ~/.local/share and
// ~/.cache. Nothing is created here.
class Paths {
public:
    // Looks a variable up; null when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    static Paths current();
    static Paths fromEnvironment(const Environment& environment);

    const std::filesystem::path& config() const { return config_; }
    const std::filesystem::path& data() const { return data_; }
    const std::filesystem::path& cache() const { return cache_; }

private:
    std::filesystem::path config_;
    std::filesystem::path data_;
    std::filesystem::path cache_;
};

} // namespace quillotte::platform
