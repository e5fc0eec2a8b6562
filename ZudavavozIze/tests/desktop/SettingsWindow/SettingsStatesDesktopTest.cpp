// What the running program's settings say about itself on the test desktop:
// with the language model chosen for clean-up and no model file in place,
// the rules clean every dictation up, and the Clean-up pane says the model
// file is missing instead of "Ready".
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;

TEST(SettingsStatesOnDesktop, TheCleanupPaneSaysTheModelFileIsMissingWhileTheRulesCleanUp) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    const fs::path home = fs::temp_directory_path() / ("quillotte-states-" + std::to_string(getpid()));
    fs::create_directories(home / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(
            defaults->setValue("dictation.engine.cleanup", platform::DefaultsValue(std::string("apple.on-device"))));
        ASSERT_TRUE(defaults->setValue("dictation.settings.lastPane", platform::DefaultsValue(std::string("cleanup"))));
    }
    auto app = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the on-device clean-up model is not in place")) << app->log();
    ASSERT_TRUE(app->waitForLog("cleanup rule-based")) << "the rules clean up";

    auto second = AppProcess::start({{"--settings"}, {}, home});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.isViewable && w.name == "Clean-up") return true;
        return false;
    })) << "no Clean-up pane";
    EXPECT_TRUE(eventually([&] { return testing::AccessibleTree(app->pid()).has("No model file"); }))
        << ::testing::PrintToString(testing::AccessibleTree(app->pid()).names());
    EXPECT_FALSE(testing::AccessibleTree(app->pid()).has("Ready")) << "a model that is not there is not ready";
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    fs::remove_all(home, error);
}

} // namespace
} // namespace quillotte
