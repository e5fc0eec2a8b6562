/*
 * Checks how the compiled-model cache reads folder names and what it removes from disk. The first
 * test gives bare names to the helpers that pick out staging folders and old OS builds; the second
 * builds a small tree and lets reclaim() work on it. Whether a process is alive is passed in as a
 * function, so the choice of folders does not depend on what happens to be running.
 */
#include "DictationSpeech/Whisper/CompiledModelCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace quillotte;
namespace fs = std::filesystem;

TEST(CompiledModelCache, TellsTheOwnersOfStagingFolders) {
    struct Row {
        const char* name;
        std::optional<std::int32_t> owner;
    };
    // The owner is the number after .tmp., optionally ended by an underscore: 123_ab gives 123,
    // while 12a_3 gives nothing. 2147483648 is one more than a 32-bit signed integer holds and is
    // refused, not wrapped.
    const Row rows[] = {{"x.tmp.123.bundle", 123},     {"x.tmp.123_ab.bundle", 123}, {"x.tmp.12a_3.bundle", std::nullopt},
                        {"x.tmp.-5.bundle", std::nullopt}, {"x.tmp..bundle", std::nullopt}, {"x.tmp.1.tmp.2.bundle", std::nullopt},
                        {"x.tmp.123", std::nullopt},   {"x.tmp.2147483648.bundle", std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompiledModelCache::stagingOwner(row.name), row.owner);
    }
    const auto dead = [](std::int32_t) { return false; };
    // Every process counts as dead here, so a.tmp.7.bundle is spared only because 7 is passed as
    // the caller's own id; plain names no owner and is passed over.
    EXPECT_EQ(CompiledModelCache::deadStagingFolders({"a.tmp.7.bundle", "a.tmp.8.bundle", "plain"}, 7, dead),
              std::vector<std::string>{"a.tmp.8.bundle"});
    // Names with a dot, hyphen or underscore are not taken for OS builds, and NOW is the current
    // one, which leaves OLD1.
    EXPECT_EQ(CompiledModelCache::otherOSBuildFolders({".hidden", "a-b", "a_b", "a.b", "OLD1", "NOW"}, "NOW"),
              std::vector<std::string>{"OLD1"});
    // A letter with its accent written as a second scalar is still one letter.
    EXPECT_EQ(CompiledModelCache::otherOSBuildFolders({"Cafe\u0301"}, "NOW"), std::vector<std::string>{"Cafe\u0301"});
    EXPECT_EQ((CompiledModelCache::ReclaimReport{2, 1, 4096}).summary(), "2 staging folders, 1 old OS builds, 4096 bytes");
    // Only the folder counts decide emptiness; 10 bytes with no folders is still empty.
    EXPECT_TRUE((CompiledModelCache::ReclaimReport{0, 0, 10}).isEmpty());
    EXPECT_TRUE(CompiledModelCache::isProcessAlive(::getpid()));
}

TEST(CompiledModelCache, ReclaimsOldBuildsAndDeadStagingFoldersOnly) {
    const fs::path root = fs::temp_directory_path() / ("quillotte-cache-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, which would upset the
    // byte counts.
    fs::remove_all(root);
    const auto file = [](const fs::path& p, std::size_t n) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << std::string(n, 'x');
    };
    file(root / "OLD1" / "model" / "weights", 100);
    file(root / "NOW" / "m.tmp.999999.bundle" / "w", 50);
    file(root / "NOW" / "m.bundle" / "w", 10);
    // Answers false for each id, so the staging folder of 999999 counts as abandoned even if such
    // a process exists.
    const auto alive = [](std::int32_t) { return false; };
    // ELSE has no folder under the root, and then nothing is reclaimed, although OLD1 is not the
    // current build either.
    EXPECT_EQ(CompiledModelCache::reclaim(root, "ELSE", 1, alive), CompiledModelCache::ReclaimReport{});
    EXPECT_TRUE(fs::exists(root / "OLD1"));
    // 100 bytes from OLD1 and 50 from the staging folder make 150; the 10 bytes of the finished
    // m.bundle stay.
    EXPECT_EQ(CompiledModelCache::reclaim(root, "NOW", 1, alive), (CompiledModelCache::ReclaimReport{1, 1, 150}));
    EXPECT_FALSE(fs::exists(root / "OLD1"));
    EXPECT_TRUE(fs::exists(root / "NOW" / "m.bundle"));
    EXPECT_EQ(CompiledModelCache::cacheRoot(fs::path("/c"), "com.zop.quillotte"), fs::path("/c/com.zop.quillotte/compiled-models"));
    EXPECT_EQ(CompiledModelCache::cacheRoot(std::nullopt, "x"), std::nullopt);
    fs::remove_all(root);
}
