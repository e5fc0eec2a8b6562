/*
 * Records one good cache entry, then damages a single field of its JSON at a time and expects the
 * cache to treat the entry as absent instead of failing.
 */
#include "Platform/CoreAI/WhisperCppModelCache.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace quillotte::platform;
namespace fs = std::filesystem;

TEST(WhisperCppModelCache, AnEntryWithNumbersOutOfRangeDoesNotCount) {
    const fs::path root = fs::temp_directory_path() / ("quillotte-model-cache-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number may have left.
    fs::remove_all(root);
    fs::create_directories(root / "package");
    const fs::path weights = root / "package" / "weights.bin";
    std::ofstream(weights) << "weights";
    WhisperCppModelCache cache(root / "cache");
    const SpecializationOptions cpu{ComputeUnitKind::cpu};
    const std::string digest(64, 'd');
    ASSERT_TRUE(cache.record(root / "package", cpu, weights, digest).has_value());
    EXPECT_EQ(cache.weightsDigest(root / "package", cpu, weights), digest);

    fs::path entryFile;
    // One record was made, so the file found here is taken as its entry.
    for (const auto& item : fs::directory_iterator(root / "cache")) entryFile = item.path();
    std::ifstream in(entryFile);
    const nlohmann::json entry = nlohmann::json::parse(in);
    for (const char* field : {"size", "modified"})
        for (const char* value : {"1e300", "18446744073709551615", "-1e300", "\"7\"", "null"}) {
            SCOPED_TRACE(std::string(field) + "=" + value);
            // Starts from the good entry again, so one damaged field alone must be enough to
            // reject it.
            nlohmann::json damaged = entry;
            damaged[field] = nlohmann::json::parse(value);
            // The stream closes with the statement, so the lookups below read the damaged text.
            std::ofstream(entryFile, std::ios::trunc) << damaged.dump();
            EXPECT_EQ(cache.weightsDigest(root / "package", cpu, weights), std::nullopt);
            EXPECT_EQ(cache.contains(root / "package", cpu), false);
        }
    fs::remove_all(root);
}
