/*
 * Checks how the manifest of a model folder, download.json, is read and how it is used in
 * verification. `Folder` writes a manifest with one file entry whose name and size the test
 * chooses, as raw JSON text. The first test reads such manifests directly, and the second goes
 * through `verify` with a model file present.
 */
#include "Platform/Whisper/WhisperModelFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace quillotte::platform;
namespace fs = std::filesystem;

namespace {

// A temporary folder named after the process and the running test, emptied before use and removed
// afterwards.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("quillotte-model-folder-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void manifest(const std::string& name, const std::string& size) const {
        std::ofstream(path / "download.json", std::ios::binary)
            << fmt::format(R"({{"repository":"o/r","revision":"main","variant":"tiny.en",)"
                           R"("files":[{{"name":"{}","source":"ggml-tiny.en.bin","size":{},"sha256":"{}"}}]}})",
                           name, size, std::string(64, 'a'));
    }
};

} // namespace

TEST(WhisperModelFolder, RefusesAManifestWhoseNamesOrSizesCannotBeTrusted) {
    // `readable` concerns the manifest alone: no model file is ever written, and the plain row is
    // still accepted. A size of 0 is allowed. 18446744073709551615 is 2^64 - 1, which would become
    // -1 in a signed 64-bit integer. The manifest's own name and its temporary name are refused as
    // model files.
    struct Row {
        const char* name;
        std::string fileName;
        std::string size;
        bool readable;
    };
    // clang-format off
    const Row rows[] = {
        {"plain",              "ggml-model.bin",       "12",                   true},
        {"zeroSize",           "ggml-model.bin",       "0",                    true},
        {"parentWithNul",      "..\\u0000",            "12",                   false},
        {"nulInside",          "ggml\\u0000model.bin", "12",                   false},
        {"newline",            "ggml-model.bin\\n",    "12",                   false},
        {"parent",             "..",                   "12",                   false},
        {"here",               ".",                    "12",                   false},
        {"slash",              "a/b",                  "12",                   false},
        {"empty",              "",                     "12",                   false},
        {"itself",             "download.json",        "12",                   false},
        {"itsTemporary",       "download.json.tmp",    "12",                   false},
        {"hugeSize",           "ggml-model.bin",       "1e300",                false},
        {"wrappingSize",       "ggml-model.bin",       "18446744073709551615", false},
        {"negativeSize",       "ggml-model.bin",       "-1",                   false},
        {"fractionalSize",     "ggml-model.bin",       "1.5",                  false},
        {"textSize",           "ggml-model.bin",       "\"12\"",               false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row uses the same path, so the folder is created anew inside the loop and no
        // manifest is left for the next row.
        Folder folder;
        folder.manifest(row.fileName, row.size);
        auto manifest = WhisperModelFolder::readManifest(folder.path);
        EXPECT_EQ(manifest.has_value(), row.readable);
        if (!manifest) {
            // A manifest that cannot be read is reported like a wrong hash, with the file named in
            // the detail.
            EXPECT_EQ(manifest.error().error, WhisperError::checksumMismatch);
            EXPECT_NE(manifest.error().detail.find("download.json"), std::string::npos);
        }
    }
}

TEST(WhisperModelFolder, AManifestWithAnUnsafeNameFailsVerificationAndTouchesNothingOutside) {
    Folder folder;
    std::ofstream(folder.path / "ggml-model.bin") << "model";
    // The name is three characters long and so not equal to "..", yet a system call that stops at
    // the NUL would open the parent folder. The size of 5 matches "model", which leaves the name
    // as the reason to refuse.
    folder.manifest("..\\u0000", "5");
    auto verified = WhisperModelFolder::verify(folder.path);
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error().error, WhisperError::checksumMismatch);
    // A refused manifest must not cost the user the model file that is already there.
    EXPECT_TRUE(fs::exists(folder.path / "ggml-model.bin"));
}
