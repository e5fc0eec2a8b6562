#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quillotte::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "quillotte-coreai-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Points the application's folders at a scratch folder for one test.
class ScopedHome {
public:
    explicit ScopedHome(const std::filesystem::path& home) {
        if (const char* old = std::getenv("QUILLOTTE_HOME")) previous_ = old;
        setenv("QUILLOTTE_HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (previous_.empty()) unsetenv("QUILLOTTE_HOME");
        else setenv("QUILLOTTE_HOME", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

// Runs a task on the scheduler's main executor until nothing is left to do.
template <class T>
T runToEnd(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

} // namespace quillotte::testing
