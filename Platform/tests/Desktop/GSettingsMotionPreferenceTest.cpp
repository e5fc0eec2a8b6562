// The desktop's animation setting read through the real GSettings, from a
// keyfile backend the test writes (the first GSettings use of the process
// picks its backend, so the environment is set before it).
#include "Platform/Desktop/GSettingsMotionPreference.h"
#include "Platform/Desktop/FakeMotionPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillotte::platform {
namespace {

TEST(GSettingsMotionPreference, AnimationsSwitchedOffAskForLessMotion) {
    const auto folder = std::filesystem::temp_directory_path() / ("quillotte-gsettings-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "glib-2.0" / "settings");
    {
        std::ofstream keyfile(folder / "glib-2.0" / "settings" / "keyfile");
        keyfile << "[org/gnome/desktop/interface]\nenable-animations=false\n";
    }
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    auto preference = GSettingsMotionPreference::create();
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    unsetenv("GSETTINGS_BACKEND");
    ASSERT_TRUE(preference->isConnected()) << "the desktop schemas are installed (gsettings-desktop-schemas)";
    EXPECT_TRUE(preference->reducesMotion());
    std::filesystem::remove_all(folder);
}

TEST(FakeMotionPreference, AsksForWhatTheTestSets) {
    FakeMotionPreference fake;
    EXPECT_FALSE(fake.reducesMotion());
    fake.reduces = true;
    EXPECT_TRUE(fake.reducesMotion());
}

} // namespace
} // namespace quillotte::platform
