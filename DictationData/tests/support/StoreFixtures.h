/*
 * Supplies store tests with a temporary folder, whole-file reads and writes, and opened containers
 * and contexts. The open helpers record a test failure and return null when opening fails, so a
 * test that goes on must not dereference the result unchecked.
 */
#pragma once

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Store/DictationStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace quillotte::testing {

// A fresh folder for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the six X characters in place with a unique ending, so the pattern has
        // to be a writable string and is the folder's real path afterwards.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "quillotte-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The parent folder must already exist, and a failed write is not
// reported.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The application's store on disk, in a folder of the test's own.
inline std::shared_ptr<ModelContainer> openStore(const std::filesystem::path& dataFolder) {
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), dataFolder);
    EXPECT_TRUE(container.has_value()) << (container ? "" : container.error().message);
    return container ? *container : nullptr;
}

inline std::shared_ptr<ModelContainer> openMemoryStore() {
    // The in-memory configuration has to open even though its data folder does not exist.
    auto container = DictationStore::makeContainer(StoreConfiguration::inMemory(), "/nonexistent");
    EXPECT_TRUE(container.has_value()) << (container ? "" : container.error().message);
    return container ? *container : nullptr;
}

inline std::unique_ptr<ModelContext> contextOf(const std::shared_ptr<ModelContainer>& container) {
    auto context = ModelContext::make(container);
    EXPECT_TRUE(context.has_value()) << (context ? "" : context.error().message);
    return context ? std::move(*context) : nullptr;
}

} // namespace quillotte::testing
