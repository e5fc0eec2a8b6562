/*
 * Checks how the config, data and cache folders are chosen from environment variables. Each row
 * gives fromEnvironment a lookup into its own map, so the real environment plays no part.
 */
#include "Platform/Paths/Paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillotte::platform {
namespace {

// QUILLOTTE_HOME wins and gets no quillotte folder added: /tmp/q gives /tmp/q/config, while an
// XDG_CONFIG_HOME of /c gives /c/quillotte. A relative or empty XDG value counts as unset.
struct Row {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* config;
    const char* data;
    const char* cache;
};

// clang-format off
const Row kRows[] = {
    {"homeOverridesAll", {{"QUILLOTTE_HOME", "/tmp/q"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/home/u"}},
        "/tmp/q/config", "/tmp/q/data", "/tmp/q/cache"},
    {"xdgVariables",     {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/k"}, {"HOME", "/home/u"}},
        "/c/quillotte", "/d/quillotte", "/k/quillotte"},
    {"fallsBackToHome",  {{"HOME", "/home/u"}},
        "/home/u/.config/quillotte", "/home/u/.local/share/quillotte", "/home/u/.cache/quillotte"},
    {"ignoresRelativeAndEmpty", {{"XDG_CONFIG_HOME", "rel"}, {"XDG_DATA_HOME", ""}, {"QUILLOTTE_HOME", ""}, {"HOME", "/home/u"}},
        "/home/u/.config/quillotte", "/home/u/.local/share/quillotte", "/home/u/.cache/quillotte"},
};
// clang-format on

TEST(Paths, FoldersFollowQuillotteHomeThenXdgThenHome) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Paths paths = Paths::fromEnvironment([&](const char* name) -> const char* {
            const auto it = row.environment.find(name);
            // A missing name gives null, as getenv does. Otherwise the pointer leads into the
            // row's map, which outlives the call.
            return it == row.environment.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(paths.config(), row.config);
        EXPECT_EQ(paths.data(), row.data);
        EXPECT_EQ(paths.cache(), row.cache);
    }
}

} // namespace
} // namespace quillotte::platform
